/*
 * Gathers billing return files, by download or from disk, and processes them one after another.
 * The list is the only store between the two steps: each row holds a file's origin, local path and
 * remote name, and processing rebuilds the file description from those three texts. Either way of
 * choosing files replaces the previous list. While processing, one bar, one label and one log
 * follow the files, and the totals of the whole batch appear in a single closing message.
 */
#include "integrations/telas/frmProcessarArquivoCENTERCOB.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/ServicosPrograma.h"
#include "core/Telas.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmProcessarArquivoCENTERCOB);

TfrmProcessarArquivoCENTERCOB::TfrmProcessarArquivoCENTERCOB(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmProcessarArquivoCENTERCOB"),
                                   QStringLiteral("Processar Arquivos de Cobrança (CENTERCOB)"), QSize(760, 540));
    AplicaMetadados(this);
    // Set again after AplicaMetadados, so this title is the one that stands whatever was applied
    // there.
    setWindowTitle(QStringLiteral("Processar Arquivos de Cobrança (CENTERCOB)"));
    auto *titulo = new QLabel(QStringLiteral("Processar Arquivos de Cobrança (CENTERCOB)"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo);
    auto *h = new QHBoxLayout;
    btnBaixarFTP = Nomeado<QPushButton>(this, "btnBaixarFTP", QStringLiteral("Baixar via FTP"));
    btnAbrirArquivo = Nomeado<QPushButton>(this, "btnAbrirArquivo", QStringLiteral("Abrir Arquivo"));
    h->addWidget(btnBaixarFTP);
    h->addWidget(new QLabel(QStringLiteral("OU"), this));
    h->addWidget(btnAbrirArquivo);
    h->addStretch(1);
    v->addLayout(h);
    v->addWidget(new QLabel(QStringLiteral("Escolha o arquivo e clique em \"Processar\"."), this));
    lsvArquivos = ui::NovaListaDeLinhas(this, {QStringLiteral("Origem"), QStringLiteral("Arquivo Local"), QStringLiteral("Arquivo no FTP")},
                                        {60, 420, 200});
    lsvArquivos->setObjectName(QStringLiteral("lsvArquivos"));
    v->addWidget(lsvArquivos, 1);
    btnProcessar = Nomeado<QPushButton>(this, "btnProcessar", QStringLiteral("Processar"));
    v->addWidget(btnProcessar);
    pgbProcessa = Nomeado<QProgressBar>(this, "pgbProcessa");
    v->addWidget(pgbProcessa);
    lblStatus = Nomeado<QLabel>(this, "lblStatus");
    v->addWidget(lblStatus);
    mmoLog = Nomeado<QPlainTextEdit>(this, "mmoLog");
    mmoLog->setReadOnly(true);
    mmoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(mmoLog, 1);

    // Both choosers are held in members that can be replaced, so the click handlers can run
    // without a real dialog. An unset one counts as a cancelled choice.
    EscolhePasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta para baixar os arquivos:"));
    };
    EscolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo de retorno"), QString(),
                                            QStringLiteral("Arquivos de retorno (RET ou TXT) (*.ret *.txt);;Todos os arquivos (*.*)"));
    };
    connect(btnBaixarFTP, &QPushButton::clicked, this, &TfrmProcessarArquivoCENTERCOB::btnBaixarFTPClick);
    connect(btnAbrirArquivo, &QPushButton::clicked, this, &TfrmProcessarArquivoCENTERCOB::btnAbrirArquivoClick);
    connect(btnProcessar, &QPushButton::clicked, this, &TfrmProcessarArquivoCENTERCOB::btnProcessarClick);
}

void TfrmProcessarArquivoCENTERCOB::AdicionaArquivo(const centercob::TArquivoRetorno &a)
{
    // The columns must keep this order, since btnProcessarClick reads 0, 1 and 2 back into the
    // same three fields. The tree given as parent owns the new item.
    new QTreeWidgetItem(lsvArquivos, {a.origem, a.local, a.remoto});
}

void TfrmProcessarArquivoCENTERCOB::btnBaixarFTPClick()
{
    const QString pasta = EscolhePasta ? EscolhePasta() : QString();
    // A cancelled dialog returns an empty path, and leaving here keeps the current list and log.
    if (pasta.isEmpty())
        return;
    mmoLog->clear();
    lsvArquivos->clear();
    // The lambda holds `pasta` by reference, so it has to run before this method returns.
    ExecutaAcao([&] {
        const auto cfg = centercob::TConfigCentercob::Le(ConfiguracaoDoPrograma());
        // The rows are added after the whole download call has returned, while log lines can
        // appear during it. If the call throws, the list stays empty and the log keeps what was
        // written.
        for (const auto &a : centercob::BaixaRetornos(cfg, pasta, [this](const QString &l) { mmoLog->appendPlainText(l); }))
            AdicionaArquivo(a);
    });
}

void TfrmProcessarArquivoCENTERCOB::btnAbrirArquivoClick()
{
    const QString arq = EscolheArquivo ? EscolheArquivo() : QString();
    if (arq.isEmpty())
        return;
    // A file opened from disk takes the place of the downloaded ones, so the two origins are never
    // mixed in one batch. The log is left alone here.
    lsvArquivos->clear();
    AdicionaArquivo({QStringLiteral("Local"), arq, QString()});
}

void TfrmProcessarArquivoCENTERCOB::btnProcessarClick()
{
    if (lsvArquivos->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Não há arquivos para serem processados."), true);
        lsvArquivos->setFocus();
        return;
    }
    const auto cfg = centercob::TConfigCentercob::Le(ConfiguracaoDoPrograma());
    auto log = [this](const QString &l) { mmoLog->appendPlainText(l); };
    // These totals run over all the files, so they are declared outside the loop and only a file
    // with the Processado result adds to them.
    int desconhecidas = 0, baixadas = 0, jaPagas = 0;
    QStringList relatorio;
    // One step of the bar is one file, whatever its size.
    pgbProcessa->setMaximum(lsvArquivos->topLevelItemCount());
    for (int i = 0; i < lsvArquivos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsvArquivos->topLevelItem(i);
        const centercob::TArquivoRetorno a{it->text(0), it->text(1), it->text(2)};
        // Shows the share already finished before this file: with 4 files the second one reads
        // 25.00% and the last 75.00%. The 100.0 makes the division a floating-point one.
        lblStatus->setText(QStringLiteral("Processando...  %1%").arg(100.0 * i / lsvArquivos->topLevelItemCount(), 0, 'f', 2));
        const centercob::TProcessamento p = centercob::ProcessaRetorno(a, cfg, log);
        pgbProcessa->setValue(i + 1);
        // A refused file or an error shows its message and the loop goes on, so one bad file does
        // not stop those after it.
        if (p.situacao == centercob::TProcessamento::Invalido) {
            Local->MSG_OK(p.mensagem, true);
        } else if (p.situacao == centercob::TProcessamento::Erro) {
            Local->MSG_OK(QStringLiteral("Houve um erro: \r\r") + p.mensagem, true);
        } else if (p.situacao == centercob::TProcessamento::Processado) {
            desconhecidas += p.resultado.qtDesconhecidas;
            baixadas += p.resultado.qtBaixadas;
            jaPagas += p.resultado.qtJaPagas;
            if (!p.resultado.relatorio.isEmpty()) {
                relatorio << p.resultado.relatorio;
                // The report is logged line by line, in the same way as the messages
                // ProcessaRetorno sends through `log`.
                for (const QString &l : p.resultado.relatorio.split(QLatin1Char('\n')))
                    log(l);
            }
        }
    }
    QString texto = QStringLiteral("Operação Concluída!");
    // When the three totals are zero only the first sentence is shown; a single nonzero total
    // brings out all three lines, zeros included.
    if (baixadas || jaPagas || desconhecidas)
        texto += QStringLiteral("\r\rParcelas baixadas: %1\rFaturas já pagas: %2\rCobranças ou contratos não encontrados: %3")
                     .arg(baixadas).arg(jaPagas).arg(desconhecidas);
    Local->MSG_OK(texto);
    // Done after the closing message, so the full bar and the last status stay in view until the
    // user answers it.
    pgbProcessa->reset();
    lblStatus->clear();
}
