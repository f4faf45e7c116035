/*
 * Searches the cemetery booklet files by optional criteria and writes the ticked ones to a chosen
 * folder, with a note and a protocol type that apply to the whole run. The search fills the list
 * with one row per file, holding its id; saving passes each id to the writer and gets progress
 * back through a callback. Errors, and files with nothing to write, are logged per file without
 * stopping the others. Events are processed during that callback, so the controls that could
 * rebuild the list are disabled while saving.
 */
#include "booklets/telas/frmSalvaArqRemessa_Cemiterio.h"

#include "booklets/arquivos/ArquivoCemiterio.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/DataEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmSalvaArqRemessa_Cemiterio);

TfrmSalvaArqRemessa_Cemiterio::TfrmSalvaArqRemessa_Cemiterio(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmSalvaArqRemessa_Cemiterio"),
                            QStringLiteral("Salvar Arquivo de Remessa do Cemitério"), QSize(720, 620));
    AplicaMetadados(this);
    // The window destroys itself when closed, so it must be created on the heap and its pointer
    // not used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *g = new QGridLayout;
    ChbAnoCompetencia = new QCheckBox(QStringLiteral("Ano de Competência"), this);
    ChbAnoCompetencia->setChecked(true);
    EdtNnAnoCompetencia = new TIntegerEdt(this);
    ChbRemessa = new QCheckBox(QStringLiteral("Número da Remessa"), this);
    ChbRemessa->setChecked(true);
    EdtNnRemessa = new TIntegerEdt(this);
    EdtNnRemessa->setValor(1);
    ChbDataGeracao = new QCheckBox(QStringLiteral("Data de geração"), this);
    EdtDtGeracao = new TDataEdt(this);
    ChbNomeArquivo = new QCheckBox(QStringLiteral("Nome do arquivo"), this);
    EdtNmArquivo = new QLineEdit(this);
    btnLocalizar = new QPushButton(QStringLiteral("Localizar"), this);
    g->addWidget(ChbAnoCompetencia, 0, 0);
    g->addWidget(EdtNnAnoCompetencia, 0, 1);
    g->addWidget(ChbRemessa, 1, 0);
    g->addWidget(EdtNnRemessa, 1, 1);
    g->addWidget(ChbDataGeracao, 2, 0);
    g->addWidget(EdtDtGeracao, 2, 1);
    g->addWidget(ChbNomeArquivo, 3, 0);
    g->addWidget(EdtNmArquivo, 3, 1);
    g->addWidget(btnLocalizar, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Observações"), this), 4, 0);
    EdtObservacoes = new QLineEdit(this);
    g->addWidget(EdtObservacoes, 4, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Protocolo"), this), 5, 0);
    CmbTipoProtocolo = new QComboBox(this);
    g->addWidget(CmbTipoProtocolo, 5, 1, 1, 2);
    v->addLayout(g);

    v->addWidget(new QLabel(QStringLiteral("Arquivos gerados no banco de dados:"), this));
    LSV = ui::NovaListaDeLinhas(this, {QStringLiteral("Arquivo")});
    LSV->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->addWidget(LSV, 1);
    ChbTodosNenhum = new QCheckBox(QStringLiteral("Selecionar Todos/Nenhum"), this);
    v->addWidget(ChbTodosNenhum);
    LblProgressoArquivo = new QLabel(QStringLiteral("Progresso Do Arquivo"), this);
    PgbProgressoArquivo = new QProgressBar(this);
    LblProgressoTotal = new QLabel(QStringLiteral("Progresso Total"), this);
    PgbTotal = new QProgressBar(this);
    for (QWidget *w : std::initializer_list<QWidget *>{LblProgressoArquivo, PgbProgressoArquivo, LblProgressoTotal, PgbTotal})
        v->addWidget(w);
    lsvLog = ui::NovaListaDeLinhas(this, {QStringLiteral("Arquivo"), QStringLiteral("Mensagem de Erro")}, {160});
    v->addWidget(lsvLog);
    auto *b = new QHBoxLayout;
    b->addStretch();
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    b->addWidget(btnSalvar);
    v->addLayout(b);
    // Push buttons in a dialog react to Enter by default; without this, Enter in one of the fields
    // could start a search or a save.
    for (QPushButton *p : {btnLocalizar, btnSalvar})
        p->setAutoDefault(false);

    // Kept as a replaceable function that starts at the user's desktop. Its false result makes
    // btnSalvarClick stop before writing.
    EscolhePasta = [](QString &pasta) {
        return TGeral::SelectDirectory(QStringLiteral("Selecione a pasta onde os arquivos serão salvos:"),
                                       QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), pasta);
    };
    // btnLocalizarClick reports a bad date by throwing, and Qt does not support exceptions leaving
    // a slot. Both handlers therefore go through ExecutaAcao and should not be connected directly.
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnLocalizarClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnSalvarClick(); }); });
    // clicked fires on the user's action, not on setChecked, so changing the box from code leaves
    // the rows as they are.
    connect(ChbTodosNenhum, &QCheckBox::clicked, this, [this](bool marcar) { ui::MarcaLsv(LSV, marcar); });
}

void TfrmSalvaArqRemessa_Cemiterio::FormShow()
{
    TfrmSimples::FormShow();
    // Booklet files are launched for the year after the server's.
    EdtNnAnoCompetencia->setValor(Local->DataServidor().date().year() + 1);
    LSV->clear();
    // q owns the result and has to live until MontaCbb has read it through the plain pointer.
    auto q = booklets::TiposDeProtocoloCemiterio();
    ui::MontaCbb(QString(), QStringLiteral("id"), QStringLiteral("texto"), CmbTipoProtocolo, q.get(), true);
    EdtNnAnoCompetencia->setFocus();
}

void TfrmSalvaArqRemessa_Cemiterio::btnLocalizarClick()
{
    // A criterion whose box is unticked leaves its field in f at the default value, whatever the
    // matching edit contains.
    booklets::FiltroArquivosCarne f;
    if (ChbAnoCompetencia->isChecked())
        f.nnAnoCompetencia = EdtNnAnoCompetencia->Valor();
    if (ChbRemessa->isChecked())
        f.nnRemessa = EdtNnRemessa->Valor();
    if (ChbDataGeracao->isChecked()) {
        f.dtGeracao = EdtDtGeracao->Data();
        // Thrown before the query and before the list is cleared, so the rows of the last search
        // stay.
        if (!f.dtGeracao.isValid())
            throw std::runtime_error("A data de geração digitada é inválida!");
    }
    if (ChbNomeArquivo->isChecked())
        f.nmArquivo = EdtNmArquivo->text().trimmed();
    auto q = booklets::LocalizaArquivosCemiterio(f);
    LSV->clear();
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(LSV, {q->fieldByName(QStringLiteral("nmArquivo")).asString().trimmed()});
        // The id that btnSalvarClick passes to the writer; the row's text is used for the log.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idArquivo")).asInteger());
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmSalvaArqRemessa_Cemiterio::btnSalvarClick()
{
    const QList<QTreeWidgetItem *> marcados = ui::MarcadosLsv(LSV);
    if (marcados.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve marcar um ou mais arquivos para salvar."), true);
        return;
    }
    // The index is -1 while no protocol type is selected. This is tested before the folder is
    // asked for, so the user does not pick one in vain.
    if (CmbTipoProtocolo->currentIndex() < 0) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar um tipo de Protocolo."), true);
        return;
    }
    QString pasta;
    if (!EscolhePasta(pasta))
        return;
    // One list serves both loops, so what is disabled here is what gets enabled again. The search
    // controls are in it because processEvents in the callback could otherwise run a search, which
    // would delete the items held in marcados.
    const QList<QWidget *> travados{btnSalvar, LSV, EdtNmArquivo, btnLocalizar};
    for (QWidget *w : travados)
        w->setEnabled(false);
    PgbTotal->setRange(0, marcados.size());
    PgbTotal->setValue(0);
    int falhas = 0;
    for (QTreeWidgetItem *it : marcados) {
        const QString nome = it->text(0);
        // Fresh for each file; still empty after the try, it means the file was written. A false
        // result and an exception both end up as text here and share the logging below.
        QString erro;
        try {
            const bool escrito = booklets::EscreveArquivoCemiterio(
                it->data(0, Qt::UserRole).toInt(), pasta, EdtObservacoes->text(), CmbTipoProtocolo->currentText(),
                [this](int i, int n) {
                    // Called by the writer with its position and total: 30 of 120 shows a quarter
                    // of the bar. processEvents lets the window repaint in the middle of a long
                    // file.
                    PgbProgressoArquivo->setRange(0, n);
                    PgbProgressoArquivo->setValue(i);
                    QApplication::processEvents();
                });
            // A file without open invoices is no exception for the writer, but it counts as a
            // failure here, so the closing message sends the user to the log.
            if (!escrito)
                erro = QStringLiteral("O arquivo não tem faturas em aberto: nada foi gravado.");
        } catch (const std::exception &e) {
            erro = QString::fromStdString(e.what());
        }
        if (!erro.isEmpty()) {
            ++falhas;
            // The new item belongs to lsvLog through its parent, so no pointer is kept.
            new QTreeWidgetItem(lsvLog, {nome, erro});
        }
        // Advances after failures too, so the total bar reaches its end whatever the results.
        PgbTotal->setValue(PgbTotal->value() + 1);
    }
    for (QWidget *w : travados)
        w->setEnabled(true);
    if (falhas == 0)
        Local->MSG_OK(QStringLiteral("Arquivos salvos!"));
    else
        Local->MSG_OK(QStringLiteral("Alguns arquivos não foram salvos. Veja a lista de erros."), true);
}
