/*
 * Generates boletos for company contracts and e-mails them, as two separate actions over the same
 * filter. FormShow fills the branch, status and service lists; each button has confere check the
 * month and collect the ticks into a FiltroBoletosPJ, then hands it to a TBoletosPJ job that
 * reports back through progresso. The job runs inside the click handler, so the screen is
 * repainted by hand. Failures come back in a list that registra adds to the log, also when the job
 * ends in an exception.
 */
#include "booklets/telas/frmGerarBoletoContratosPJ.h"

#include "billing/lancamento/ListasDaTela.h"
#include "contracts/email/EnvioEmail.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGerarBoletoContratosPJ);

TfrmGerarBoletoContratosPJ::TfrmGerarBoletoContratosPJ(QWidget *parent) : TfrmSimples(parent)
{
    auto *v = IniciaDialogo(QStringLiteral("frmGerarBoletoContratosPJ"),
                            QStringLiteral("Geração de Boletos - Pessoa Jurídica"), QSize(900, 640));
    AplicaMetadados(this);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Filiais:"), this), 0, 0);
    clbFilial = new QListWidget(this);
    g->addWidget(clbFilial, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Status:"), this), 0, 1);
    CLBStatus = new QListWidget(this);
    g->addWidget(CLBStatus, 1, 1);
    auto *c = new QHBoxLayout;
    c->addWidget(new QLabel(QStringLiteral("Competência a Gerar"), this));
    edtCompetencia = new QLineEdit(this);
    edtCompetencia->setInputMask(QStringLiteral("99/9999;_"));
    c->addWidget(edtCompetencia);
    g->addLayout(c, 0, 2);
    // Builds one service column and stores its widgets in the members passed by reference. The
    // click handler copies the list pointer, since the parameter itself is gone when the user
    // clicks; clicked is used because it doesn't fire when code sets the box.
    auto servicos = [this, g](int coluna, const QString &grupo, const QString &rotulo, QComboBox *&cmb, QTreeWidget *&lsv,
                              QCheckBox *&todos, QLabel *&qtd) {
        auto *w = new QVBoxLayout;
        w->addWidget(new QLabel(grupo, this));
        cmb = new QComboBox(this);
        w->addWidget(cmb);
        w->addWidget(new QLabel(rotulo, this));
        lsv = ui::NovaListaDeLinhas(this, {QStringLiteral("Serviço")});
        w->addWidget(lsv);
        todos = new QCheckBox(QStringLiteral("Marcar todos/nenhum"), this);
        w->addWidget(todos);
        qtd = new QLabel(this);
        w->addWidget(qtd);
        g->addLayout(w, 2, coluna);
        connect(todos, &QCheckBox::clicked, this, [lsv](bool m) { ui::MarcaLsv(lsv, m); });
    };
    servicos(0, QStringLiteral("Vevev de Serviços:"), QStringLiteral("*Serviços:"), cmbVevevServico, LsvServicos,
             ChbTodosNenhum, lblQtdServicos);
    servicos(1, QStringLiteral("Vevev de Serviços (Para não lançar):"), QStringLiteral("*Serviços para não lançar:"),
             cmbVevevServicoNaoLancar, LsvServicosNaoLancar, ChbTodosNenhumServicosNaoLancar, lblQtdServicosNaoLancar);
    v->addLayout(g);
    LblProcesso = new QLabel(QStringLiteral("Processo:"), this);
    v->addWidget(LblProcesso);
    pgb = new QProgressBar(this);
    v->addWidget(pgb);
    LsvLog = ui::NovaListaDeLinhas(this, {QStringLiteral("Contrato"), QStringLiteral("Filial"), QStringLiteral("Mensagem")},
                                   {90, 160});
    v->addWidget(LsvLog, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    btnGerar = new QPushButton(QStringLiteral("Gerar Boleto"), this);
    btnEmail = new QPushButton(QStringLiteral("Enviar Email"), this);
    b->addWidget(btnGerar);
    b->addWidget(btnEmail);
    // In a dialog, Enter in the month field could press an auto-default button and start a run.
    for (QPushButton *p : {btnGerar, btnEmail})
        p->setAutoDefault(false);
    v->addLayout(b);
    connect(cmbVevevServico, &QComboBox::currentIndexChanged, this,
            [this] { billing::MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblQtdServicos, true); });
    connect(cmbVevevServicoNaoLancar, &QComboBox::currentIndexChanged, this, [this] {
        billing::MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServicoNaoLancar, ChbTodosNenhumServicosNaoLancar,
                                  lblQtdServicosNaoLancar, true);
    });
    // Kept in a function member, so the mail settings are read when the e-mail action calls it and
    // another source can be put in its place.
    ConfiguraEnvio = [] {
        const contratos::ConfigEmail cfg = contratos::ConfigEmail::lerIni(Local->Configuracao());
        contratos::CaixaPostal cx;
        cx.host = cfg.host;
        cx.email = cfg.caixaPagamentos;
        cx.senha = cfg.senhaPagamentos;
        // A relative certificate path counts from the configuration folder: ca.pem with the folder
        // /etc/app becomes /etc/app/ca.pem. With no path set, caFile keeps its default.
        if (!cfg.certificadoCA.isEmpty())
            cx.caFile = QFileInfo(cfg.certificadoCA).isAbsolute() ? cfg.certificadoCA
                                                                  : QFileInfo(QDir(cfg.pastaConfig), cfg.certificadoCA).filePath();
        const contratos::Envio modelo = contratos::MontaEnvio(cx, false, QStringLiteral("Pagamentos"), QString(), QString(), {});
        booklets::MensagemPJ m;
        m.remetente = cfg.caixaPagamentos;
        m.smtp = modelo.smtp;
        return m;
    };
    connect(btnGerar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarClick(); }); });
    connect(btnEmail, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnEmailClick(); }); });
}

void TfrmGerarBoletoContratosPJ::FormShow()
{
    TfrmSimples::FormShow();
    // A branch whose disabled flag is null counts as active. The coalesce on the state matters
    // because joining text with null gives null, so a branch with no address would lose its whole
    // caption.
    auto filiais = Local->NovaQuery(QStringLiteral(
        "select F.idFilial, trim(F.nmFilial) || ' - ' || coalesce(E.sgEstado, '') as nmFilial from tbgFilial F "
        "left join vwEndereco E on E.idLogradouro = F.idLogradouro "
        "where not coalesce(F.flDesativada, false) and F.idRamoDeAtividade = 1 order by F.nmFilial, E.sgEstado"));
    ui::MontaClb(QStringLiteral("idFilial"), QStringLiteral("nmFilial"), clbFilial, filiais.get(), true, true);
    auto status = Local->NovaQuery(QStringLiteral("select idStatus, nmStatus, flAtivo from cntStatus order by nmStatus"));
    CLBStatus->clear();
    for (status->first(); !status->eof(); status->next()) {
        auto *it = new QListWidgetItem(status->fieldByName(QStringLiteral("nmStatus")).asString(), CLBStatus);
        it->setData(Qt::UserRole, status->fieldByName(QStringLiteral("idStatus")).asInteger());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // The active flag sets only the starting ticks; the user may change them, and confere
        // reads the ticks alone.
        it->setCheckState(status->fieldByName(QStringLiteral("flAtivo")).asBoolean() ? Qt::Checked : Qt::Unchecked);
    }
    billing::MontaCbbGruposDeServico(cmbVevevServico);
    billing::MontaCbbGruposDeServico(cmbVevevServicoNaoLancar);
    // Loaded explicitly, so the lists are filled even if filling the combos didn't change their
    // index.
    billing::MontaLsvServicos(LsvServicos, cmbVevevServico, ChbTodosNenhum, lblQtdServicos, true);
    billing::MontaLsvServicos(LsvServicosNaoLancar, cmbVevevServicoNaoLancar, ChbTodosNenhumServicosNaoLancar,
                              lblQtdServicosNaoLancar, true);
    // The month starts as the server's current one, in the MM/yyyy form that the mask expects.
    edtCompetencia->setText(Local->DataServidor().date().toString(QStringLiteral("MM/yyyy")));
}

// Fills f only once the month is accepted; on false the caller must stop, as f has not been
// filled.
bool TfrmGerarBoletoContratosPJ::confere(booklets::FiltroBoletosPJ &f)
{
    const QString erro = booklets::ValidaCompetencia(edtCompetencia->text(), Local->DataServidor().date());
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        edtCompetencia->setFocus();
        return false;
    }
    f.competencia = edtCompetencia->text();
    f.filiais = ui::MarcadosClb(clbFilial);
    f.status = ui::MarcadosClb(CLBStatus);
    // Both actions filter by the services ticked when pressed.
    f.servicos = ui::ChavesMarcadasLsv(LsvServicos);
    f.servicosNaoLancar = ui::ChavesMarcadasLsv(LsvServicosNaoLancar);
    return true;
}

// Rows are added to those of earlier runs. The branch cell stays blank, and the invoice id is kept
// as user data.
void TfrmGerarBoletoContratosPJ::registra(const QList<booklets::FalhaPJ> &falhas)
{
    for (const booklets::FalhaPJ &x : falhas) {
        auto *it = new QTreeWidgetItem(LsvLog, {x.cdContrato, QString(), x.mensagem});
        it->setData(0, Qt::UserRole, x.idFatura);
    }
}

// The maximum is set first because QProgressBar ignores a value outside its range: after a run of
// 10, step 20 of 50 would be lost. processEvents lets the window repaint while the job holds the
// GUI thread; a total of 0 shows the busy bar.
void TfrmGerarBoletoContratosPJ::progresso(const QString &legenda, int feitos, int total)
{
    LblProcesso->setText(legenda);
    pgb->setMaximum(total);
    pgb->setValue(feitos);
    QApplication::processEvents();
}

void TfrmGerarBoletoContratosPJ::btnGerarClick()
{
    booklets::FiltroBoletosPJ f;
    if (!confere(f))
        return;
    LblProcesso->setText(QStringLiteral("Selecionando informações..."));
    QApplication::processEvents();
    booklets::TBoletosPJ job;
    job.progresso = [this](const QString &l, int a, int t) { progresso(l, a, t); };
    // Declared outside the try so that failures gathered before an exception can still be logged;
    // the exception then goes on to ExecutaAcao.
    QList<booklets::FalhaPJ> falhas;
    bool achou = false;
    try {
        achou = job.GeraBoletos(f, falhas);
    } catch (...) {
        registra(falhas);
        LblProcesso->setText(QStringLiteral("PROCESSO FINALIZADO"));
        throw;
    }
    registra(falhas);
    if (!achou) {
        LblProcesso->setText(QStringLiteral("Não há Contratos nesta filtragem!"));
        Local->MSG_OK(QStringLiteral("Não há Contratos nesta filtragem!"), true);
    }
    LblProcesso->setText(QStringLiteral("PROCESSO FINALIZADO"));
}

void TfrmGerarBoletoContratosPJ::btnEmailClick()
{
    booklets::FiltroBoletosPJ f;
    if (!confere(f))
        return;
    LblProcesso->setText(QStringLiteral("Selecionando informações..."));
    QApplication::processEvents();
    // The mail settings are read only after the filter is accepted, and outside the try: if
    // reading them fails, no job has started and there is nothing to log.
    const booklets::MensagemPJ m = ConfiguraEnvio();
    booklets::TBoletosPJ job;
    job.pastaPdf = pastaPdf;
    job.progresso = [this](const QString &l, int a, int t) { progresso(l, a, t); };
    QList<booklets::FalhaPJ> falhas;
    bool achou = false;
    try {
        achou = job.EnviaEmails(f, m, falhas);
    } catch (...) {
        // As in btnGerarClick, failures gathered before the exception reach the log first, and the
        // label is closed before the exception goes on.
        registra(falhas);
        LblProcesso->setText(QStringLiteral("PROCESSO FINALIZADO"));
        throw;
    }
    registra(falhas);
    if (!achou)
        Local->MSG_OK(QStringLiteral("Não há Contratos nesta filtragem!"), true);
    LblProcesso->setText(QStringLiteral("PROCESSO FINALIZADO"));
}
