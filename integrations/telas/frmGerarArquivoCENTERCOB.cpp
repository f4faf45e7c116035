/*
 * Drives a two-tab dialog over the centercob functions: one tab counts pending changes and turns
 * them into a remittance file, the other lists generated files to be saved or sent. The database
 * is the link between the tabs, so each one is read again when it is shown and after its own
 * actions. Saving and sending both work on the ticked rows of the list, whose hidden ids are
 * handed to centercob, and then the list is rebuilt.
 */
#include "integrations/telas/frmGerarArquivoCENTERCOB.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/ServicosPrograma.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "integrations/centercob/Centercob.h"
#include "integrations/centercob/Cobranca.h"
#include "registries/empresas/CadastroEmpresa.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGerarArquivoCENTERCOB);

// Builds all widgets first, connects the signals next and loads the pending counts last. The
// handlers use widgets from both tabs without null checks, so a signal connected earlier could
// reach a pointer not yet set.
TfrmGerarArquivoCENTERCOB::TfrmGerarArquivoCENTERCOB(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmGerarArquivoCENTERCOB"), QStringLiteral("Gerar Arquivo CENTERCOB"),
                                   QSize(720, 520));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Gerar Arquivo CENTERCOB"));
    auto *titulo = new QLabel(QStringLiteral("Gerar Arquivos de Cobrança (CENTERCOB)"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo);
    PGC = Nomeado<QTabWidget>(this, "PGC");
    v->addWidget(PGC, 1);

    // Created without a parent because addTab hands the page to the tab widget, which then owns
    // it.
    tbsGerar = new QWidget;
    PGC->addTab(tbsGerar, QStringLiteral("Gerar Arquivo"));
    auto *vg = new QVBoxLayout(tbsGerar);
    lblNovas = Nomeado<QLabel>(tbsGerar, "lblNovas");
    lblAlteradas = Nomeado<QLabel>(tbsGerar, "lblAlteradas");
    lblCanceladas = Nomeado<QLabel>(tbsGerar, "lblCanceladas");
    vg->addWidget(lblNovas);
    vg->addWidget(lblAlteradas);
    vg->addWidget(lblCanceladas);
    btnGerarArquivo = Nomeado<QPushButton>(tbsGerar, "btnGerarArquivo", QStringLiteral("Gerar Arquivo"));
    vg->addWidget(btnGerarArquivo);
    pgbGerar = Nomeado<QProgressBar>(tbsGerar, "pgbGerar");
    vg->addWidget(pgbGerar);
    lblStatus = Nomeado<QLabel>(tbsGerar, "lblStatus");
    vg->addWidget(lblStatus);
    vg->addStretch(1);

    tbsSalvar = new QWidget;
    PGC->addTab(tbsSalvar, QStringLiteral("Salvar Arquivo"));
    auto *vs = new QVBoxLayout(tbsSalvar);
    // The column order must match the texts MontaArquivos puts in each row: number, generation
    // date, sending date.
    lsvArquivos = ui::NovaListaDeLinhas(tbsSalvar, {QStringLiteral("Número"), QStringLiteral("Dt. Geração"), QStringLiteral("Dt. Envio")},
                                        {100, 160, 160});
    lsvArquivos->setObjectName(QStringLiteral("lsvArquivos"));
    vs->addWidget(lsvArquivos, 1);
    auto *hf = new QHBoxLayout;
    rbNaoEnviados = Nomeado<QRadioButton>(tbsSalvar, "rbNaoEnviados", QStringLiteral("Exibir Somente Não Enviados"));
    rbEnviadosDoDia = Nomeado<QRadioButton>(tbsSalvar, "rbEnviadosDoDia", QStringLiteral("Exibir Enviados do dia"));
    rbNaoEnviados->setChecked(true);
    edtDataInicial = Nomeado<QDateEdit>(tbsSalvar, "edtDataInicial");
    edtDataFinal = Nomeado<QDateEdit>(tbsSalvar, "edtDataFinal");
    // Both dates start at today and locked, in step with the unsent filter ticked above. The
    // toggled handler is not connected yet, so this first state has to be set by hand.
    for (QDateEdit *d : {edtDataInicial, edtDataFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
        d->setReadOnly(true);
    }
    btnLocalizar = Nomeado<QPushButton>(tbsSalvar, "btnLocalizar", QStringLiteral("Localizar"));
    btnLocalizar->setEnabled(false);
    hf->addWidget(rbNaoEnviados);
    hf->addWidget(rbEnviadosDoDia);
    hf->addWidget(edtDataInicial);
    hf->addWidget(new QLabel(QStringLiteral("ao dia"), tbsSalvar));
    hf->addWidget(edtDataFinal);
    hf->addWidget(btnLocalizar);
    hf->addStretch(1);
    vs->addLayout(hf);
    auto *hb = new QHBoxLayout;
    btnSalvarArquivo = Nomeado<QPushButton>(tbsSalvar, "btnSalvarArquivo", QStringLiteral("Salvar Arquivo"));
    btnEnviarFTP = Nomeado<QPushButton>(tbsSalvar, "btnEnviarFTP", QStringLiteral("Enviar Via FTP"));
    hb->addWidget(btnSalvarArquivo);
    hb->addWidget(new QLabel(QStringLiteral("OU"), tbsSalvar));
    hb->addWidget(btnEnviarFTP);
    hb->addStretch(1);
    vs->addLayout(hb);
    mmoLog = Nomeado<QPlainTextEdit>(tbsSalvar, "mmoLog");
    mmoLog->setReadOnly(true);
    mmoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vs->addWidget(mmoLog, 1);

    // Held in a member so that the folder dialog can be swapped after construction. Cancelling the
    // dialog yields an empty string, which btnSalvarArquivoClick takes as a reason to stop.
    EscolhePasta = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Salvar arquivo"));
    };
    connect(btnGerarArquivo, &QPushButton::clicked, this, &TfrmGerarArquivoCENTERCOB::btnGerarArquivoClick);
    connect(btnSalvarArquivo, &QPushButton::clicked, this, &TfrmGerarArquivoCENTERCOB::btnSalvarArquivoClick);
    connect(btnEnviarFTP, &QPushButton::clicked, this, &TfrmGerarArquivoCENTERCOB::btnEnviarFTPClick);
    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmGerarArquivoCENTERCOB::MontaArquivos);
    // The two radio buttons exclude each other, so listening to one covers both directions. Going
    // back to the unsent filter reloads at once; choosing the date filter only unlocks the dates,
    // and the rows already listed stay until btnLocalizar is clicked.
    connect(rbEnviadosDoDia, &QRadioButton::toggled, this, [this](bool dia) {
        edtDataInicial->setReadOnly(!dia);
        edtDataFinal->setReadOnly(!dia);
        btnLocalizar->setEnabled(dia);
        if (!dia)
            MontaArquivos();
    });
    // Connected after both addTab calls, since adding the first page already emits currentChanged.
    // Comparing the page pointer instead of the index keeps this right if the tabs are reordered.
    connect(PGC, &QTabWidget::currentChanged, this, [this](int i) {
        if (PGC->widget(i) == tbsGerar)
            MostraPendentes();
        else
            MontaArquivos();
    });
    // The first tab is already current and will send no signal, so its counts are loaded here. The
    // file list waits until its tab is opened.
    MostraPendentes();
}

// Only composes the path, under the user's local application data; it does not create the folder.
QString TfrmGerarArquivoCENTERCOB::PastaDeTrabalho() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/CENTERCOB");
}

// Takes one reading of the pending changes for the three labels and the button, so they agree with
// each other.
void TfrmGerarArquivoCENTERCOB::MostraPendentes()
{
    const centercob::TPendentes p = centercob::LePendentes();
    lblNovas->setText(centercob::TextoPendentes('I', p.novas));
    lblAlteradas->setText(centercob::TextoPendentes('A', p.alteradas));
    lblCanceladas->setText(centercob::TextoPendentes('C', p.canceladas));
    // Nothing pending, nothing to generate.
    btnGerarArquivo->setEnabled(p.total() > 0);
}

// Rebuilds the list from the chosen filter. Every row comes back ticked, so any ticks the user had
// removed are lost on each reload.
void TfrmGerarArquivoCENTERCOB::MontaArquivos()
{
    lsvArquivos->clear();
    db::Query q;
    QString sql = QStringLiteral("select A.idArquivoCobranca, A.nnArquivo, A.nnArquivoDia, A.dtGeracao, A.dtEnviado"
                                 "  from cntArquivoCobranca A where ");
    if (rbNaoEnviados->isChecked()) {
        sql += QStringLiteral("A.dtEnviado is null");
    } else {
        // The end is exclusive and bound to the day after the final date, so the whole last day
        // counts whatever the time. From 10/05 to 10/05 matches from 10/05 00:00 up to, but not
        // including, 11/05 00:00. A final date before the initial one matches nothing.
        sql += QStringLiteral("A.dtEnviado >= :de and A.dtEnviado < :ate");
    }
    q.setSQL(sql + QStringLiteral(" order by A.nnArquivo"));
    // The parameters exist in the SQL only under the date filter, so they are bound under the same
    // condition.
    if (!rbNaoEnviados->isChecked()) {
        q.bind(QStringLiteral("de"), edtDataInicial->date());
        q.bind(QStringLiteral("ate"), edtDataFinal->date().addDays(1));
    }
    q.open();
    const QString fmt = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    for (q.first(); !q.eof(); q.next()) {
        const QDateTime env = q.fieldByName(QStringLiteral("dtEnviado")).asDateTime();
        auto *it = new QTreeWidgetItem(lsvArquivos, {q.fieldByName(QStringLiteral("nnArquivo")).asString(),
                                                     q.fieldByName(QStringLiteral("dtGeracao")).asDateTime().toString(fmt),
                                                     env.isValid() ? env.toString(fmt) : QString()});
        // The id travels hidden in column 0 under Qt::UserRole; Marcados reads it from that same
        // place, so the two must change together.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idArquivoCobranca")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Checked);
    }
}

// Returns the ids of the ticked rows from top to bottom. With rows 7, 9 and 12 and 9 unticked, the
// result is 7, 12; with nothing ticked it is empty, and both callers then stop with a message.
QList<int> TfrmGerarArquivoCENTERCOB::Marcados() const
{
    QList<int> ids;
    for (int i = 0; i < lsvArquivos->topLevelItemCount(); ++i)
        if (lsvArquivos->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids << lsvArquivos->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return ids;
}

void TfrmGerarArquivoCENTERCOB::btnGerarArquivoClick()
{
    // Counts again because the pending changes may have gone since the labels were drawn. In that
    // case the labels and button are refreshed and no file is generated.
    if (centercob::LePendentes().total() == 0) {
        MostraPendentes();
        return;
    }
    lblStatus->setText(QStringLiteral("Gerando...  "));
    try {
        centercob::GeraArquivo();
        Local->MSG_OK(QStringLiteral("Arquivo gerado com sucesso!"));
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao gerar o arquivo: \r\r") + QString::fromUtf8(e.what()), true);
    }
    // Runs after success and failure alike, as the catch does not return, so the status text is
    // cleared and the counts are read again either way.
    lblStatus->clear();
    pgbGerar->reset();
    MostraPendentes();
}

void TfrmGerarArquivoCENTERCOB::btnSalvarArquivoClick()
{
    // The selection is fixed before the folder dialog opens, and the same ids are used for the
    // saving.
    const QList<int> ids = Marcados();
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar pelo menos um arquivo para salvar."), true);
        lsvArquivos->setFocus();
        return;
    }
    const QString pasta = EscolhePasta ? EscolhePasta() : QString();
    if (pasta.isEmpty())
        return;
    // The lambda captures locals by reference, so it must finish before this method returns; it
    // cannot be deferred.
    ExecutaAcao([&] {
        const QStringList gravados =
            centercob::SalvaArquivos(ids, CadastroEmpresa::ChaveSegredos(ConfiguracaoDoPrograma()), pasta);
        // An empty result shows no success message.
        if (!gravados.isEmpty())
            Local->MSG_OK(QStringLiteral("Arquivos salvos com sucesso!"));
    });
    MontaArquivos();
}

void TfrmGerarArquivoCENTERCOB::btnEnviarFTPClick()
{
    const QList<int> ids = Marcados();
    if (ids.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Você deve selecionar pelo menos um arquivo para salvar."), true);
        lsvArquivos->setFocus();
        return;
    }
    // Cleared only once there is something to send, so the log covers just the latest attempt and
    // an empty selection leaves the previous one readable.
    mmoLog->clear();
    ExecutaAcao([&] {
        // Read inside the action on each click, so a failure in reading the settings passes
        // through ExecutaAcao just like a failure in the sending.
        const centercob::TConfigCentercob cfg = centercob::TConfigCentercob::Le(ConfiguracaoDoPrograma());
        const centercob::TResultadoEnvio r = centercob::EnviaArquivos(
            ids, CadastroEmpresa::ChaveSegredos(ConfiguracaoDoPrograma()), cfg, PastaDeTrabalho(),
            [this](const QString &l) { mmoLog->appendPlainText(l); });
        // A single failure is enough to replace the success message: with two files sent and one
        // failed, only the failed one is named. If both lists are empty, no message appears.
        if (r.falhos.isEmpty() && !r.enviados.isEmpty())
            Local->MSG_OK(QStringLiteral("Arquivos enviados com sucesso!"));
        else if (!r.falhos.isEmpty())
            Local->MSG_OK(QStringLiteral("Os arquivos abaixo não foram enviados:\r\r") + r.falhos.join(QStringLiteral("\r")), true);
    });
    MontaArquivos();
}
