/*
 * Runs the window that searches, issues, alters, deletes and prints referral guides in conGuia,
 * plus the small dialog that adds a service to a guide. A guide ties a contract and one patient to
 * a specialty, an agreement, an address and a professional. The specialty decides which agreements
 * are offered, and the agreement decides the addresses and professionals, so the combos must be
 * refilled in that order. The id...Guardado fields hold the ids to reselect at each refill, and
 * SetFields loads them from the current row. Saving validates the screen first, then passes it to
 * the insert or update procedure through Parametros; services are written one by one, outside that
 * save.
 */
#include "partners/telas/frmCadGuia.h"
#include "partners/convenios/Guias.h"
#include "partners/convenios/ImpressaoGuia.h"
#include "partners/telas/frmCadConveniado.h"
#include "core/report/Report.h"

#include "backoffice/telas/frmEscolherPessoasContrato.h"
#include "contracts/busca/frmLocalizaContrato.h"

#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/ui/DataEdt.h"
#include "core/ui/DataGrid.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/PecasDialogo.h"
#include "core/ui/Tag.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadGuia);

namespace {

// Refills a combo and selects the entry whose id is `escolhido`. The first entry has id 0, so
// callers can treat any currentData() above 0 as a real choice. With `ativa` false the combo is
// disabled and that first entry is blank.
void encheItens(QComboBox *c, const QString &primeiro, const convenios::TItens &itens, int escolhido, bool ativa)
{
    // Clearing and adding items would fire currentIndexChanged, whose handlers overwrite the
    // remembered ids and refill the dependent combos halfway through. The price is that whoever
    // calls this must refill the dependents explicitly.
    c->blockSignals(true);
    c->clear();
    c->setEnabled(ativa);
    c->addItem(ativa ? primeiro : QString(), 0);
    for (const auto &i : itens)
        c->addItem(i.second, i.first);
    // An id that is not in the list gives findData -1, which leaves the combo with nothing
    // selected. If 7 was saved but only 3 and 5 are offered, currentData() is invalid and toInt()
    // reads it as 0, the same as no choice.
    c->setCurrentIndex(escolhido > 0 ? c->findData(escolhido) : 0);
    c->blockSignals(false);
}

// The output parameter that ends the argument list of both service procedures, insertion and
// deletion.
db::ArgProc retornoGuia() { return {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}; }

} // namespace

// ---------------------------------------------------------------- service dialog
TfrmEditaServicoDaGuia::TfrmEditaServicoDaGuia(int idConvenio, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditaServicoDaGuia"));
    setWindowTitle(QStringLiteral("Serviço da Guia"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edtQtd = Nomeado<TIntegerEdt>(this, "edtQtd");
    // Starts at one unit, so the common case needs only the choice of a service.
    edtQtd->setValor(1);
    cmbServico = Nomeado<QComboBox>(this, "cmbServico");
    f->addRow(QStringLiteral("Qtd."), edtQtd);
    f->addRow(QStringLiteral("Serviço"), cmbServico);
    v->addLayout(f);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    btnOK = Nomeado<QPushButton>(this, "btnOK", QStringLiteral("OK"));
    btnCancelar = Nomeado<QPushButton>(this, "btnCancelar", QStringLiteral("Cancelar"));
    h->addWidget(btnOK);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    cmbServico->addItem(QStringLiteral("-- ESCOLHA UM SERVIÇO"), 0);
    // The dialog receives an agreement, but services belong to the partner behind it, hence the
    // join through conConvenio. Services the partner has deactivated are left out, and
    // idServicoConveniado settles the order between equal names.
    db::Query q;
    q.setSQL(QStringLiteral("select S.idServico, trim(S.nmServico) from conConvenio C"
                            "  join conServicoConveniado X on X.idConveniado = C.idConveniado and not X.flDesativado"
                            "  join conServico S on S.idServico = X.idServico"
                            " where C.idConvenio = :c order by S.nmServico, X.idServicoConveniado"));
    q.bind(QStringLiteral("c"), idConvenio);
    q.open();
    for (q.first(); !q.eof(); q.next())
        cmbServico->addItem(q.field(1).asString(), q.field(0).asInteger());
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditaServicoDaGuia::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    edtQtd->setFocus();
}

void TfrmEditaServicoDaGuia::btnOKClick()
{
    // The prompt entry has id 0, so it is refused and the dialog stays open. The caller can
    // therefore rely on a service id above 0 once exec() returns Accepted.
    if (cmbServico->currentData().toInt() <= 0) {
        TAvisos::Programa().Erro(QStringLiteral("Escolha um Serviço Pra Incluir"));
        return;
    }
    accept();
}

// ---------------------------------------------------------------- window
TfrmCadGuia::TfrmCadGuia(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadGuia"));
    AplicaMetadados(this);
    setWindowTitle(QStringLiteral("Cadastro de Guias"));
    QtdAbasFixas = 1;
    DefineTabela(QStringLiteral("conGuia"), QStringLiteral("idGuia"));
    pgcDados->setTabText(0, QStringLiteral("Guias"));
    auto *g = new QGridLayout(tbsPrincipal);
    auto ro = [this](const char *nome) {
        auto *e = Nomeado<QLineEdit>(tbsPrincipal, nome);
        e->setReadOnly(true);
        return e;
    };
    int l = 0;
    // Places a label at `col` and its widget in the next column of row `l`. `l` is captured by
    // reference, so each ++l below moves later pairs one row down. Pairs start at column 0 or 2,
    // and a span of 3 from column 0 fills columns 1 to 3.
    auto par = [&](const QString &rotulo, QWidget *w, int col, int span = 1) {
        g->addWidget(new QLabel(rotulo, tbsPrincipal), l, col);
        g->addWidget(w, l, col + 1, 1, span);
    };
    auto *contrato = new QWidget(tbsPrincipal);
    auto *hc = new QHBoxLayout(contrato);
    hc->setContentsMargins(0, 0, 0, 0);
    edtCdContrato = Nomeado<QLineEdit>(contrato, "edtCdContrato");
    edtCdContrato->setReadOnly(true);
    btnContrato = Nomeado<QToolButton>(contrato, "btnContrato");
    btnContrato->setText(QStringLiteral("..."));
    hc->addWidget(edtCdContrato, 1);
    hc->addWidget(btnContrato);
    par(QStringLiteral("Contrato"), contrato, 0);
    edtStatus = ro("edtStatus");
    par(QStringLiteral("Status"), edtStatus, 2);
    ++l;
    edtAdesao = ro("edtAdesao");
    par(QStringLiteral("Adesão"), edtAdesao, 0);
    edtNovaAdesao = ro("edtNovaAdesao");
    par(QStringLiteral("Nova Adesão"), edtNovaAdesao, 2);
    ++l;
    edtStatusAdimplencia = ro("edtStatusAdimplencia");
    par(QStringLiteral("Status Adimplência"), edtStatusAdimplencia, 0, 3);
    ++l;
    auto *paciente = new QWidget(tbsPrincipal);
    auto *hp = new QHBoxLayout(paciente);
    hp->setContentsMargins(0, 0, 0, 0);
    edtNmPaciente = Nomeado<QLineEdit>(paciente, "edtNmPaciente");
    edtNmPaciente->setReadOnly(true);
    btnPaciente = Nomeado<QToolButton>(paciente, "btnPaciente");
    btnPaciente->setText(QStringLiteral("..."));
    hp->addWidget(edtNmPaciente, 1);
    hp->addWidget(btnPaciente);
    par(QStringLiteral("Paciente"), paciente, 0);
    edtCdCPF = ro("edtCdCPF");
    par(QStringLiteral("CPF"), edtCdCPF, 2);
    ++l;
    edtTelefones = Nomeado<QLineEdit>(tbsPrincipal, "edtTelefones");
    edtTelefones->setMaxLength(50);
    par(QStringLiteral("Telefones"), edtTelefones, 0, 3);
    ++l;
    edtNnGuia = ro("edtNnGuia");
    par(QStringLiteral("Nº da Guia"), edtNnGuia, 0);
    edtDtEmissao = ro("edtDtEmissao");
    par(QStringLiteral("Emissão"), edtDtEmissao, 2);
    ++l;
    edtDtAtendimento = Nomeado<TDataEdt>(tbsPrincipal, "edtDtAtendimento");
    par(QStringLiteral("Data de Atendimento"), edtDtAtendimento, 0);
    edtHrAtendimento = Nomeado<QLineEdit>(tbsPrincipal, "edtHrAtendimento");
    // The mask only enforces digits in place: 25:10 can be typed, but QTime::fromString turns it
    // into an invalid time. An untouched field reads as ":" and is invalid too.
    edtHrAtendimento->setInputMask(QStringLiteral("99:99;_"));
    par(QStringLiteral("Hora"), edtHrAtendimento, 2);
    ++l;
    cmbEspecialidade = Nomeado<QComboBox>(tbsPrincipal, "cmbEspecialidade");
    par(QStringLiteral("Especialidade"), cmbEspecialidade, 0, 3);
    ++l;
    auto *convenio = new QWidget(tbsPrincipal);
    auto *hv = new QHBoxLayout(convenio);
    hv->setContentsMargins(0, 0, 0, 0);
    cmbConvenio = Nomeado<QComboBox>(convenio, "cmbConvenio");
    btnLocalizarConvenios = Nomeado<QToolButton>(convenio, "btnLocalizarConvenios");
    btnLocalizarConvenios->setText(QStringLiteral("..."));
    hv->addWidget(cmbConvenio, 1);
    hv->addWidget(btnLocalizarConvenios);
    par(QStringLiteral("Conveniado / Convênio (data de início e fim)"), convenio, 0, 3);
    ++l;
    cmbEndereco = Nomeado<QComboBox>(tbsPrincipal, "cmbEndereco");
    par(QStringLiteral("Endereço do Conveniado"), cmbEndereco, 0, 3);
    ++l;
    cmbProfissional = Nomeado<QComboBox>(tbsPrincipal, "cmbProfissional");
    par(QStringLiteral("Profissional"), cmbProfissional, 0, 3);
    ++l;
    mmoMensagem = Nomeado<QPlainTextEdit>(tbsPrincipal, "mmoMensagem");
    mmoMensagem->setMaximumHeight(50);
    par(QStringLiteral("Mensagem para sair na impressão"), mmoMensagem, 0, 3);
    ++l;
    mmoObservacao = Nomeado<QPlainTextEdit>(tbsPrincipal, "mmoObservacao");
    mmoObservacao->setMaximumHeight(50);
    par(QStringLiteral("Observações (somente nesta tela)"), mmoObservacao, 0, 3);
    // The empty row after the last pair takes the spare height, keeping the fields together at the
    // top.
    g->setRowStretch(++l, 1);

    tbsServicos = Nomeado<QWidget>(nullptr, "tbsServicos");
    pgcDados->addTab(tbsServicos, QStringLiteral("Serviços"));
    auto *vs = new QVBoxLayout(tbsServicos);
    auto *hs = new QHBoxLayout;
    btnIncluirServico = Nomeado<QPushButton>(tbsServicos, "btnIncluirServico", QStringLiteral("Incluir Serviço"));
    btnExcluirServico = Nomeado<QPushButton>(tbsServicos, "btnExcluirServico", QStringLiteral("Excluir Serviço"));
    hs->addWidget(btnIncluirServico);
    hs->addWidget(btnExcluirServico);
    hs->addStretch(1);
    vs->addLayout(hs);
    lsvServicos = ui::NovaListaDeLinhas(tbsServicos, {QStringLiteral("Qtd."), QStringLiteral("Serviço"), QStringLiteral("Valor"),
                                                      QStringLiteral("Total")}, {50, 300, 80, 80});
    lsvServicos->setObjectName(QStringLiteral("lsvServicos"));
    lsvServicos->installEventFilter(this);
    vs->addWidget(lsvServicos, 1);

    tbtImprimir = Nomeado<QToolButton>(ToolBar1, "tbtImprimir");
    tbtImprimir->setText(QStringLiteral("Imprimir"));
    SetTag(tbtImprimir, 103140006);
    ToolBar1->addWidget(tbtImprimir);
    connect(tbtImprimir, &QToolButton::clicked, this, &TfrmCadGuia::tbtImprimirClick);

    // MontaQry switches on the index of these entries, so their order must match its cases.
    cmbLocalizaPor->addItems({QStringLiteral("Nº do Contrato"), QStringLiteral("Código da Guia"), QStringLiteral("Paciente"),
                              QStringLiteral("Conveniado")});

    SPI.setProcName(QStringLiteral("SPIconGuia"));
    SPU.setProcName(QStringLiteral("SPUconGuia"));
    SPD.setProcName(QStringLiteral("SPDconGuia"));
    // Insertion declares both keys as InOut because the server hands them back: SetKey reads
    // idGuia from here afterwards. An update already knows them and only sends them.
    SPI.addParam(QStringLiteral("idGuia"), db::ParamDir::InOut).addParam(QStringLiteral("nnGuia"), db::ParamDir::InOut);
    SPU.addParam(QStringLiteral("idGuia")).addParam(QStringLiteral("nnGuia"));
    // Both procedures share the remaining parameters, which Parametros fills by these same names.
    // A field added to the guide needs its name here and its value there.
    for (db::StoredProc *sp : {&SPI, &SPU}) {
        for (const char *p : {"dtEmissao", "dtAtendimento", "dsMensagemImprime", "dsObservacao", "idContrato", "idPessoaPaciente",
                              "idUsuario", "idEspecialidade", "idConvenio", "idProfissional", "idEnderecoConveniado", "cdTelefones"})
            sp->addParam(QString::fromLatin1(p));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::InOut);
    }
    SPD.addParam(QStringLiteral("idGuia")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    connect(btnContrato, &QToolButton::clicked, this, &TfrmCadGuia::btnContratoClick);
    connect(btnPaciente, &QToolButton::clicked, this, &TfrmCadGuia::edtNmPacienteRightButtonClick);
    connect(btnLocalizarConvenios, &QToolButton::clicked, this, &TfrmCadGuia::btnLocalizarConveniosClick);
    // Runs when the user changes the specialty. Refilling the agreements blocks their signals, so
    // the addresses and professionals have to be refilled here as well, and after the agreements,
    // because both read the agreement combo's current id.
    connect(cmbEspecialidade, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        idEspecialidadeGuardada = cmbEspecialidade->currentData().toInt();
        MontaConveniosDaEspecialidade();
        MontaEnderecosConveniado();
        MontaProfissionais();
    });
    // The new agreement is remembered first, so a later change of specialty can reselect it if
    // that specialty also offers it.
    connect(cmbConvenio, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        idConvenioGuardado = cmbConvenio->currentData().toInt();
        MontaEnderecosConveniado();
        MontaProfissionais();
    });
    // Services are read when their page is opened, and only with a guide loaded, since the list is
    // selected by ChaveID.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgcDados->widget(i) == tbsServicos && QRY.active() && !QRY.isEmpty())
            MontaServicosGuia();
    });
    connect(btnIncluirServico, &QPushButton::clicked, this, &TfrmCadGuia::btnIncluirServicoClick);
    connect(btnExcluirServico, &QPushButton::clicked, this, &TfrmCadGuia::btnExcluirServicoClick);
}

void TfrmCadGuia::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    // The left join keeps patients that have no tbgPessoaFisica row; their CPF comes back null.
    // The constant condition lets each filter below be appended with "and".
    QRY.setSQL(QStringLiteral(
        "select G.*, CV.idConveniado, C.cdContrato, trim(P.nmPessoa) as nmPessoa, PF.cdCPF, trim(CO.nmConveniado) as nmConveniado"
        "  from conGuia G join cntContrato C on C.idContrato = G.idContrato"
        "  join tbgPessoa P on P.idPessoa = G.idPessoaPaciente left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
        "  join conConvenio CV on CV.idConvenio = G.idConvenio join conConveniado CO on CO.idConveniado = CV.idConveniado"
        " where 1 = 1"));
    // While inserting, altering or filling the fields, the query narrows to the single guide in
    // ChaveID.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and G.idGuia = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        const QString t = EdtTextoLocaliza->text().trimmed();
        // Contract and guide numbers are compared as text, so typing letters finds nothing instead
        // of raising a conversion error, and the whole number must match: 12 does not find 123.
        // The two name searches match part of the name, ignoring case.
        switch (cmbLocalizaPor->currentIndex()) {
        case 0:
            QRY.addSQL(QStringLiteral(" and C.cdContrato::text = :t"));
            QRY.bind(QStringLiteral("t"), t);
            break;
        case 1:
            QRY.addSQL(QStringLiteral(" and G.nnGuia::text = :t"));
            QRY.bind(QStringLiteral("t"), t);
            break;
        case 2:
            QRY.addSQL(QStringLiteral(" and P.nmPessoa ilike :t"));
            QRY.bind(QStringLiteral("t"), db::LikeContem(t));
            break;
        default:
            QRY.addSQL(QStringLiteral(" and CO.nmConveniado ilike :t"));
            QRY.bind(QStringLiteral("t"), db::LikeContem(t));
        }
    }
    QRY.addSQL(QStringLiteral(" order by G.dtEmissao, G.idGuia"));
    // Outside a search the list stops at the first 30 guides in order of issue; a search returns
    // everything it matches.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 30"));
}

void TfrmCadGuia::SetVisible()
{
    // The columns are rebuilt from scratch, so calling this again does not repeat them.
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nnGuia"), QStringLiteral("Nº"), 50, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("dtEmissao"), QStringLiteral("Emissão"), 80, dbg, TDateColumn);
    ui::AdicionaColuna(QStringLiteral("dtAtendimento"), QStringLiteral("Atendimento"), 110, dbg, TDateTimeColumn);
    ui::AdicionaColuna(QStringLiteral("cdContrato"), QStringLiteral("Contrato"), 60, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("nmPessoa"), QStringLiteral("Paciente"), 200, dbg, 0);
    ui::AdicionaColuna(QStringLiteral("nmConveniado"), QStringLiteral("Conveniado"), 200, dbg, 0);
}

void TfrmCadGuia::MontaEspecialidades()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idEspecialidade, trim(nmEspecialidade) from conEspecialidade order by nmEspecialidade"));
    q.open();
    convenios::TItens itens;
    for (q.first(); !q.eof(); q.next())
        itens.append({q.field(0).asInteger(), q.field(1).asString()});
    // The specialty depends on no other combo, so it is always enabled. The signals are blocked
    // during the fill, which is why RetornaDados goes on to refill the combos below it.
    encheItens(cmbEspecialidade, QStringLiteral("--SELECIONE UMA ESPECIALIDADE"), itens, idEspecialidadeGuardada, true);
}

// Offers the agreements of the chosen specialty, trying to keep the remembered one. Without a
// specialty both the combo and its search button are disabled, because the search needs a
// specialty to filter by.
void TfrmCadGuia::MontaConveniosDaEspecialidade()
{
    const int esp = cmbEspecialidade->currentData().toInt();
    encheItens(cmbConvenio, QStringLiteral("-- Selecione um Conveniado --"),
               esp > 0 ? convenios::ConveniosDaEspecialidade(esp) : convenios::TItens(), idConvenioGuardado, esp > 0);
    btnLocalizarConvenios->setEnabled(esp > 0);
}

// Turns a partner picked in the search window into an agreement, since the guide stores the
// agreement and not the partner. It then refills the address and professional combos itself, as
// the selection below is made with signals blocked.
void TfrmCadGuia::EscolheConveniado(int idConveniado)
{
    // The partner's latest agreement in force.
    db::Query q;
    // max() returns one row even when nothing matches, and coalesce turns its null into 0, so the
    // field can be read without testing for an empty result. With agreements 14 and 20 both in
    // force, 20 is taken.
    q.setSQL(QStringLiteral("select coalesce(max(idConvenio), 0) from conConvenio"
                            " where idConveniado = :c and fnConvenioVigente(dtInicio, dtFim, current_date)"));
    q.bind(QStringLiteral("c"), idConveniado);
    q.open();
    const int convenio = q.field(0).asInteger();
    idConvenioGuardado = convenio;
    cmbConvenio->blockSignals(true);
    // No agreement in force selects the prompt. An agreement in force that the chosen specialty
    // does not offer gives findData -1, so the combo shows nothing and the refills below see 0 and
    // disable their combos.
    cmbConvenio->setCurrentIndex(convenio < 1 ? 0 : cmbConvenio->findData(convenio));
    cmbConvenio->blockSignals(false);
    MontaEnderecosConveniado();
    MontaProfissionais();
}

void TfrmCadGuia::btnLocalizarConveniosClick()
{
    const int esp = cmbEspecialidade->currentData().toInt();
    if (esp <= 0)
        return;
    // Opens the partner window as a picker. The lambda receives the window, passes it the
    // specialty and hides its toolbar and detail pages, leaving the list to choose from. A result
    // of 0 or less leaves the guide as it was.
    const int escolhido = AbreSeletor(QStringLiteral("TfrmCadConveniado"), this, true, [esp](QWidget *w) {
        // The name must match the Q_PROPERTY that TfrmCadConveniado declares. With another name Qt
        // would just create a dynamic property and the member would keep its old value, with no
        // error.
        w->setProperty("idEspecialidade", esp);
        if (auto *r = qobject_cast<TfrmCadConveniado *>(w)) {
            r->ToolBar1->hide();
            r->pgcDados->hide();
        }
    });
    if (escolhido > 0)
        EscolheConveniado(escolhido);
}

// Depends on the agreement combo being filled already. idEnderecoGuardado is the address saved
// with the guide, so after a change to another partner it is usually not found and nothing is
// selected.
void TfrmCadGuia::MontaEnderecosConveniado()
{
    const int conv = cmbConvenio->currentData().toInt();
    encheItens(cmbEndereco, QStringLiteral("-- Selecione um Endereço --"),
               conv > 0 ? convenios::EnderecosDoConvenio(conv) : convenios::TItens(), idEnderecoGuardado, conv > 0);
}

void TfrmCadGuia::MontaProfissionais()
{
    const int conv = cmbConvenio->currentData().toInt();
    // Only partners that are legal entities have professionals to choose. For an individual, or
    // with no agreement, the combo is blank and disabled, and Parametros then sends a null
    // professional.
    bool juridica = false;
    if (conv > 0) {
        db::Query q;
        q.setSQL(QStringLiteral("select not P.flPessoaFisica from conConvenio C join conConveniado P on P.idConveniado = C.idConveniado"
                                " where C.idConvenio = :c"));
        q.bind(QStringLiteral("c"), conv);
        q.open();
        juridica = !q.isEmpty() && q.field(0).asBoolean();
    }
    // The list depends on the specialty as well as the agreement, which is why a change of either
    // one refills it.
    encheItens(cmbProfissional, QStringLiteral("--SEM CONVENIADO"),
               juridica ? convenios::ProfissionaisDoConvenio(conv, cmbEspecialidade->currentData().toInt()) : convenios::TItens(),
               idProfissionalGuardado, juridica);
}

void TfrmCadGuia::RetornaDados()
{
    // The specialty comes first because the agreements are chosen by it, and the agreements come
    // before the last two, which read the selected agreement. Professionals and addresses do not
    // depend on each other.
    MontaEspecialidades();
    MontaConveniosDaEspecialidade();
    MontaProfissionais();
    MontaEnderecosConveniado();
}

// Puts a contract on the guide, or refuses it. A new guide needs a contract whose guide payment
// status is above 0; an alteration accepts any contract that is found. With status 0, an insertion
// is refused, while an alteration goes on and keeps 0 in Permissao, which tbtGravaClick hands to
// ValidaGuia.
void TfrmCadGuia::CarregaContrato(int contrato)
{
    const convenios::TContratoGuia c = convenios::ContratoDaGuia(contrato);
    if (c.achado && (c.idStatusAdimplenciaGuia > 0 || GetOp() != TOperacao::i)) {
        idContrato = contrato;
        // The patient is picked from the people of a contract, so a new contract drops the patient
        // and phones of the former one.
        idPessoaPaciente = 0;
        edtNmPaciente->clear();
        edtCdCPF->clear();
        edtTelefones->clear();
        edtCdContrato->setText(QString::number(c.cdContrato));
        edtStatus->setText(c.nmStatus);
        edtStatusAdimplencia->setText(c.nmStatusAdimplencia);
        edtAdesao->setText(c.dtAdesao.toString(QStringLiteral("dd/MM/yyyy")));
        edtNovaAdesao->setText(c.dtNovaAdesao.toString(QStringLiteral("dd/MM/yyyy")));
        Permissao = c.idStatusAdimplenciaGuia;
    } else {
        Local->MSG_OK(QStringLiteral("Contrato Inadimplente! Sem Permissão Para Gerar Guia de Encaminhamento."), true);
        // With idContrato at 0 the patient button refuses to open until a contract is accepted.
        idContrato = 0;
    }
    btnPaciente->setFocus();
}

void TfrmCadGuia::btnContratoClick()
{
    // The button does nothing while browsing; the contract changes only during an insertion or
    // alteration.
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        return;
    const contrato::ContratoEscolhido c = contrato::EscolheContrato(this);
    if (c.isEmpty())
        return;
    CarregaContrato(c.value(QStringLiteral("idContrato")).toInt());
}

// Sets the patient only if the person exists and has no date of death. In the other cases it
// returns with the former patient untouched, and the caller finds out by comparing
// idPessoaPaciente.
void TfrmCadGuia::EscolhePaciente(int idPessoa)
{
    db::Query q;
    q.setSQL(QStringLiteral("select trim(P.nmPessoa) as nmPessoa, F.cdCPF, F.dtFalecimento from tbgPessoa P"
                            "  left join tbgPessoaFisica F on F.idPessoa = P.idPessoa where P.idPessoa = :p"));
    q.bind(QStringLiteral("p"), idPessoa);
    q.open();
    if (q.isEmpty())
        return;
    if (!q.fieldByName(QStringLiteral("dtFalecimento")).isNull()) {
        Local->MSG_OK(QStringLiteral("Pessoa escolhida é falecida. Não é possível Emitir Guia."), true);
        return;
    }
    idPessoaPaciente = idPessoa;
    edtNmPaciente->setText(q.fieldByName(QStringLiteral("nmPessoa")).asString());
    edtCdCPF->setText(q.fieldByName(QStringLiteral("cdCPF")).asString());
}

void TfrmCadGuia::edtNmPacienteRightButtonClick()
{
    if (GetOp() != TOperacao::i && GetOp() != TOperacao::u)
        return;
    if (idContrato <= 0) {
        Local->MSG_OK(QStringLiteral("Informe Primeiro o Contrato!"), true);
        edtCdContrato->setFocus();
        return;
    }
    // The search is given the contract number shown on screen, not idContrato.
    const QVariantMap p = EscolhePessoaContrato(this, edtCdContrato->text());
    if (p.isEmpty())
        return;
    EscolhePaciente(p.value(QStringLiteral("idPessoa")).toInt());
    // The phones are copied only if EscolhePaciente accepted the person. With patient 12 on the
    // guide and a deceased person 40 picked, idPessoaPaciente stays 12 and the phones already on
    // screen remain.
    if (idPessoaPaciente == p.value(QStringLiteral("idPessoa")).toInt())
        edtTelefones->setText(p.value(QStringLiteral("cdTelefones")).toString().trimmed());
}

void TfrmCadGuia::tbtIncluiClick()
{
    tbtImprimir->setEnabled(false);
    // The ids of the guide last shown are cleared before the insertion starts, so RetornaDados
    // below selects the prompts and not that guide's choices.
    idContrato = idPessoaPaciente = idUsuarioGuia = Permissao = 0;
    idEspecialidadeGuardada = idConvenioGuardado = idEnderecoGuardado = idProfissionalGuardado = 0;
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base class may not have entered insertion; the date and combos are then left alone.
    if (GetOp() != TOperacao::i)
        return;
    // The issue date comes from the server, so a wrong clock on the workstation does not reach the
    // guide. The field is read-only and Parametros reads the date back from its text, in this same
    // format.
    edtDtEmissao->setText(Local->DataServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
    RetornaDados();
}

void TfrmCadGuia::tbtAlteraClick()
{
    // Printing is off during an alteration. If the base class stays in browsing, the alteration
    // did not begin and the button gets back the state it had before.
    const bool antes = tbtImprimir->isEnabled();
    tbtImprimir->setEnabled(false);
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    if (GetOp() == TOperacao::b)
        tbtImprimir->setEnabled(antes);
}

void TfrmCadGuia::tbtCancelaClick()
{
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
    tbtImprimir->setEnabled(GetOp() == TOperacao::b);
}

// Entering the service list with lines and none chosen picks the first line.
bool TfrmCadGuia::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == lsvServicos && ev->type() == QEvent::FocusIn && lsvServicos->topLevelItemCount() > 0
        && lsvServicos->selectedItems().isEmpty()) {
        // The delete button works on currentItem(), so after this step it has a line to act on
        // even when the user entered the list by keyboard.
        lsvServicos->setCurrentItem(lsvServicos->topLevelItem(0));
        lsvServicos->topLevelItem(0)->setSelected(true);
    }
    return TfrmCad_SPMestreDetalhe::eventFilter(obj, ev);
}

void TfrmCadGuia::tbtGravaClick()
{
    const TOperacao op = GetOp();
    if (op == TOperacao::i || op == TOperacao::u) {
        // Insertion and alteration are checked against the values on screen before the base class
        // saves. A refusal returns here, so the window stays in the same operation with everything
        // typed still in place.
        convenios::TDadosGuia d;
        d.inclusao = op == TOperacao::i;
        d.idContrato = idContrato;
        d.idPessoaPaciente = idPessoaPaciente;
        d.permissao = Permissao;
        d.dtAtendimento = edtDtAtendimento->Data();
        d.hrAtendimento = QTime::fromString(edtHrAtendimento->text(), QStringLiteral("HH:mm"));
        d.idEspecialidade = cmbEspecialidade->currentData().toInt();
        d.idConvenio = cmbConvenio->currentData().toInt();
        d.idEnderecoConveniado = cmbEndereco->currentData().toInt();
        if (const auto r = convenios::ValidaGuia(d)) {
            Local->MSG_OK(r->mensagem, true);
            // r->campo is an object name, so the name of a checked widget must stay equal to the
            // one ValidaGuia returns, or the focus will not move.
            if (auto *w = findChild<QWidget *>(r->campo))
                w->setFocus();
            return;
        }
    }
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
    // The number of a new guide is given by the server during the insertion, so it is taken from
    // the reread row once the window is back in browsing.
    if (GetOp() == TOperacao::b && QRY.active() && !QRY.isEmpty())
        edtNnGuia->setText(QRY.fieldByName(QStringLiteral("nnGuia")).asString());
    tbtImprimir->setEnabled(GetOp() == TOperacao::b);
}

// Copies the screen into the parameters of either procedure. Values left over from an earlier save
// are cleared first.
void TfrmCadGuia::Parametros(db::StoredProc &sp, bool inclusao)
{
    sp.clearValues();
    // On insertion the two keys stay unset, for the server to fill in.
    if (!inclusao) {
        sp.setParam(QStringLiteral("idGuia"), ChaveID);
        sp.setParam(QStringLiteral("nnGuia"), edtNnGuia->text().toInt());
    }
    sp.setParam(QStringLiteral("dtEmissao"), QDate::fromString(edtDtEmissao->text(), QStringLiteral("dd/MM/yyyy")));
    sp.setParam(QStringLiteral("dtAtendimento"),
                QDateTime(edtDtAtendimento->Data(), QTime::fromString(edtHrAtendimento->text(), QStringLiteral("HH:mm"))));
    // The memo boxes have no length limit of their own, so texts are cut to 250 characters here; a
    // text of 300 loses its last 50.
    sp.setParam(QStringLiteral("dsMensagemImprime"), mmoMensagem->toPlainText().left(250));
    sp.setParam(QStringLiteral("dsObservacao"), mmoObservacao->toPlainText().left(250));
    sp.setParam(QStringLiteral("idContrato"), idContrato);
    sp.setParam(QStringLiteral("idPessoaPaciente"), idPessoaPaciente);
    // A new guide is recorded under the current user. An alteration sends back the user read from
    // the row, so the guide stays with whoever it was registered to, whoever edits it.
    sp.setParam(QStringLiteral("idUsuario"), inclusao ? Local->idUsuario : idUsuarioGuia);
    sp.setParam(QStringLiteral("idEspecialidade"), cmbEspecialidade->currentData().toInt());
    sp.setParam(QStringLiteral("idConvenio"), cmbConvenio->currentData().toInt());
    const int prof = cmbProfissional->currentData().toInt();
    // The professional is optional: no choice goes to the server as null, not as id 0.
    sp.setParam(QStringLiteral("idProfissional"), prof > 0 ? QVariant(prof) : QVariant());
    sp.setParam(QStringLiteral("idEnderecoConveniado"), cmbEndereco->currentData().toInt());
    sp.setParam(QStringLiteral("cdTelefones"), edtTelefones->text().left(50));
}

void TfrmCadGuia::SetInsert() { Parametros(SPI, true); }
void TfrmCadGuia::SetUpdate() { Parametros(SPU, false); }

void TfrmCadGuia::SetDelete()
{
    SPD.clearValues();
    SPD.setParam(QStringLiteral("idGuia"), ChaveID);
}

// Takes the id the insertion returned. MontaQry and the service list select by ChaveID, so they
// would not find the new guide without it.
void TfrmCadGuia::SetKey() { ChaveID = SPI.param(QStringLiteral("idGuia")).toInt(); }

// Shows the query's current row and loads the ids that are not visible on screen. With no current
// row it leaves the screen and ids alone.
void TfrmCadGuia::SetFields()
{
    if (!QRY.active() || QRY.isEmpty() || QRY.eof())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idGuia")).asInteger();
    edtNnGuia->setText(QRY.fieldByName(QStringLiteral("nnGuia")).asString());
    edtDtEmissao->setText(QRY.fieldByName(QStringLiteral("dtEmissao")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    const QDateTime at = QRY.fieldByName(QStringLiteral("dtAtendimento")).asDateTime();
    edtDtAtendimento->setData(at.date());
    edtHrAtendimento->setText(at.time().toString(QStringLiteral("HH:mm")));
    mmoMensagem->setPlainText(QRY.fieldByName(QStringLiteral("dsMensagemImprime")).asString());
    mmoObservacao->setPlainText(QRY.fieldByName(QStringLiteral("dsObservacao")).asString());
    // Kept so that an alteration can send the same user back.
    idUsuarioGuia = QRY.fieldByName(QStringLiteral("idUsuario")).asInteger();
    // These four ids must be loaded before RetornaDados at the end, which uses them to select the
    // saved entries.
    idEspecialidadeGuardada = QRY.fieldByName(QStringLiteral("idEspecialidade")).asInteger();
    idConvenioGuardado = QRY.fieldByName(QStringLiteral("idConvenio")).asInteger();
    idProfissionalGuardado = QRY.fieldByName(QStringLiteral("idProfissional")).asInteger();
    idEnderecoGuardado = QRY.fieldByName(QStringLiteral("idEnderecoConveniado")).asInteger();
    // The contract is read again, so the statuses shown and Permissao are those of the contract
    // now and not of the day the guide was issued.
    const convenios::TContratoGuia c = convenios::ContratoDaGuia(QRY.fieldByName(QStringLiteral("idContrato")).asInteger());
    idContrato = c.idContrato;
    Permissao = c.idStatusAdimplenciaGuia;
    edtCdContrato->setText(QString::number(c.cdContrato));
    edtStatus->setText(c.nmStatus);
    edtStatusAdimplencia->setText(c.nmStatusAdimplencia);
    edtAdesao->setText(c.dtAdesao.toString(QStringLiteral("dd/MM/yyyy")));
    edtNovaAdesao->setText(c.dtNovaAdesao.toString(QStringLiteral("dd/MM/yyyy")));
    idPessoaPaciente = QRY.fieldByName(QStringLiteral("idPessoaPaciente")).asInteger();
    edtNmPaciente->setText(QRY.fieldByName(QStringLiteral("nmPessoa")).asString());
    edtCdCPF->setText(QRY.fieldByName(QStringLiteral("cdCPF")).asString());
    edtTelefones->setText(QRY.fieldByName(QStringLiteral("cdTelefones")).asString().trimmed());
    // Comes last because it fills the combos from the ids loaded above.
    RetornaDados();
}

void TfrmCadGuia::Foco()
{
    edtCdContrato->setFocus();
    edtCdContrato->selectAll();
}

void TfrmCadGuia::tbtImprimirClick()
{
    if (!QRY.active() || QRY.isEmpty())
        return;
    // The permission is tested on the click as well, so an enabled button is not enough to print.
    if (BotaoRecusado(tbtImprimir)) {
        Local->MSG_OK(QStringLiteral("Sem permissão para imprimir guias!"), true);
        return;
    }
    db::Query q;
    convenios::MontaImpressaoGuia(q, QRY.fieldByName(QStringLiteral("idGuia")).asInteger());
    q.open();
    report::Report r;
    if (!r.load(QStringLiteral("Guia")))
        return;
    // The report gets the address of the local query, which must therefore stay alive and open
    // until preview() returns.
    r.setDataset(QStringLiteral("Guia"), &q);
    r.preview(this);
}

// Rebuilds the service lines of the guide in ChaveID. Each insertion or deletion calls it again,
// so the list shows what the database holds and not what was sent.
void TfrmCadGuia::MontaServicosGuia()
{
    lsvServicos->clear();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    db::Query q;
    q.setSQL(QStringLiteral("select X.idServicoGuia, X.qtServico, trim(S.nmServico) as nmServico, X.vlServico"
                            "  from conServicoGuia X join conServico S on S.idServico = X.idServico"
                            " where X.idGuia = :g order by S.nmServico, X.idServicoGuia"));
    q.bind(QStringLiteral("g"), ChaveID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int qt = q.fieldByName(QStringLiteral("qtServico")).asInteger();
        const double vl = q.fieldByName(QStringLiteral("vlServico")).asFloat();
        // Amounts use Brazilian formatting whatever the system's locale: 2 units at 35.5 show as
        // 35,50 and a total of 71,00. The total is computed here and not read from the table.
        auto *it = new QTreeWidgetItem(lsvServicos, QStringList{QString::number(qt), q.fieldByName(QStringLiteral("nmServico")).asString(),
                                                               br.toString(vl, 'f', 2), br.toString(vl * qt, 'f', 2)});
        // The line's own id, which btnExcluirServicoClick uses. The service id would not do, since
        // it names the service and not this line of the guide.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idServicoGuia")).asInteger());
        it->setTextAlignment(2, Qt::AlignRight);
        it->setTextAlignment(3, Qt::AlignRight);
    }
}

void TfrmCadGuia::btnIncluirServicoClick()
{
    if (!QRY.active() || QRY.isEmpty())
        return;
    // The id is copied before the dialog opens, so the line goes to the guide that was current
    // when the button was pressed.
    const int guia = ChaveID;
    // The services offered follow the agreement stored in the row, not the one in the combo, so an
    // agreement just picked counts only after the guide is saved.
    TfrmEditaServicoDaGuia dlg(QRY.fieldByName(QStringLiteral("idConvenio")).asInteger(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const int servico = dlg.cmbServico->currentData().toInt();
    const int qt = dlg.edtQtd->Valor();
    // The server takes the partner's current price of the service.
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPIconServicoGuia"),
               {{QStringLiteral("idServico"), servico}, {QStringLiteral("idGuia"), guia}, {QStringLiteral("qtServico"), qt},
                {QStringLiteral("vlServico"), QVariant()}, {QStringLiteral("vlSemDesconto"), QVariant()},
                {QStringLiteral("idServicoGuia"), QVariant(), db::ParamDir::Out}, retornoGuia()});
    });
    MontaServicosGuia();
}

void TfrmCadGuia::btnExcluirServicoClick()
{
    // Deletion needs a current line and an explicit yes; in the other cases nothing is sent to the
    // server.
    QTreeWidgetItem *it = lsvServicos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione um item para excluir"), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Dejesa realmente excluir este serviço?")) != mrYes)
        return;
    // The id is taken from the item before the refill below, because clearing the list destroys
    // the item.
    const int id = it->data(0, Qt::UserRole).toInt();
    ExecutaAcaoDetalhe([&](TAcao &a) {
        a.proc(QStringLiteral("SPDconServicoGuia"), {{QStringLiteral("idServicoGuia"), id}, retornoGuia()});
    });
    MontaServicosGuia();
}
