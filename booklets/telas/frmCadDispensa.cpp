/*
 * Registration screen for dispensation requests: it lists and searches them, edits one, and lets
 * an auditor effect, deny or reclassify it. SetFields copies the current row of QRY into the id
 * members and widgets, and the invoice, variable and attachment pages load from those ids when
 * they are opened. A new request is saved by ExecutaGravacao, which also tries the automatic
 * decision, and AposExecutarGravacao reports the result. The mode given by GetOp() steers the
 * query, the motives offered and the way of saving, so it must be set before those methods run.
 */
#include "booklets/telas/frmCadDispensa.h"
#include "core/db/Connection.h"
#include "core/ui/BaixaComAviso.h"

#include "booklets/telas/frmAutorizacaoEspecialDispensa.h"
#include "booklets/telas/frmEscolherStatusDispensa.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "core/Local.h"
#include "core/frmVerArquivosNaNuvem.h"
#include "core/Telas.h"
#include "core/ui/Tag.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/net/Armazenamento.h"
#include "core/ui/DataGrid.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadDispensa);

using namespace dispensas;

namespace {

const QString kProcessandoAnexos = QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde.");

QLineEdit *campoSomenteLeitura(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

// Null becomes empty text instead of a formatted default date. dataDoTexto turns that empty text
// back into a null date, so a missing date survives the trip through the form.
QString dataOuVazio(const db::Field &f)
{
    return f.isNull() ? QString() : f.asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// The result carries midnight: "05/03/2024" becomes 5 March 2024 00:00. Empty or impossible text
// gives a null QDateTime, not an error.
QDateTime dataDoTexto(const QString &t)
{
    const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Text of a stored user by its person id.
QString nomeDaPessoa(int idPessoa)
{
    return db::Volte(QStringLiteral("select nmPessoa from vwPessoa where idPessoa = :p"), QStringLiteral("nmPessoa"),
                     {{QStringLiteral("p"), idPessoa}}, QString())
        .toString()
        .trimmed();
}

// Looks up by idUsuario in vwUsuario, whereas nomeDaPessoa takes a person id, so the two keys must
// not be mixed. The empty fallback leaves the label without a name when no row is found.
QString nomeDoUsuario(int idUsuario)
{
    return db::Volte(QStringLiteral("select nmUsuario from vwUsuario where idUsuario = :u"), QStringLiteral("nmUsuario"),
                     {{QStringLiteral("u"), idUsuario}}, QString())
        .toString()
        .trimmed();
}

// The texts shown in the Situação column. There is no default case, so a value outside the four
// states falls through to an empty text.
QString textoDoEstado(EstadoVariavel e)
{
    switch (e) {
    case EstadoVariavel::Aprovada: return QStringLiteral("Aprovada");
    case EstadoVariavel::Reprovada: return QStringLiteral("Reprovada");
    case EstadoVariavel::AprovacaoManual: return QStringLiteral("Aprovação Manual");
    case EstadoVariavel::AutorizacaoEspecial: return QStringLiteral("Autorização Especial");
    }
    return QString();
}

} // namespace

TfrmCadDispensa::TfrmCadDispensa(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadDispensa"));
    setWindowTitle(QStringLiteral("Cadastro de Dispensa"));
    DefineOperacoes(op::CadastroDispensa);
    SetTag(tbtAltera, op::AlterarDispensa);
    DefineTabela(QStringLiteral("audDispensa"), QStringLiteral("idDispensa"));
    BaseAbreQry = true;
    // The position of each entry selects a column in MontaQry's colunas array. Both lists must
    // keep the same order and length.
    cmbLocalizaPor->addItems({QStringLiteral("Contrato"), QStringLiteral("Motivo"), QStringLiteral("Filial"),
                              QStringLiteral("Regional"), QStringLiteral("Login"), QStringLiteral("Usuário")});
    cmbStatusPesquisa = new QComboBox(PNL);
    cmbStatusPesquisa->setObjectName(QStringLiteral("cmbStatusPesquisa"));
    tbtOpcoes = new QToolButton(PNL);
    tbtOpcoes->setObjectName(QStringLiteral("tbtOpcoes"));
    tbtOpcoes->setText(QStringLiteral("Opções"));
    tbtOpcoes->setPopupMode(QToolButton::InstantPopup);
    auto *menuOpcoes = new QMenu(tbtOpcoes);
    acAlterarStatus = menuOpcoes->addAction(QStringLiteral("Alterar o Status da Dispensa"));
    tbtOpcoes->setMenu(menuOpcoes);
    // The base class owns this bar, so its layout is checked first; the filter and the options
    // button are added only when it is a horizontal layout.
    if (auto *barra = qobject_cast<QHBoxLayout *>(PNL->layout())) {
        barra->addWidget(new QLabel(QStringLiteral("Status:"), PNL));
        barra->addWidget(cmbStatusPesquisa);
        barra->addWidget(tbtOpcoes);
    }
    connect(acAlterarStatus, &QAction::triggered, this, [this] { AlterarStatusClick(); });

    // ---- data page
    pgcDados->setTabText(0, QStringLiteral("Dados da Dispensa"));
    auto *f = new QFormLayout(tbsPrincipal);
    edtDtDispensa = campoSomenteLeitura(tbsPrincipal, "edtDtDispensa");
    edtDtAdesao = campoSomenteLeitura(tbsPrincipal, "edtDtAdesao");
    cmbMotivo = new QComboBox(tbsPrincipal);
    cmbMotivo->setObjectName(QStringLiteral("cmbMotivo"));
    edtContrato = campoSomenteLeitura(tbsPrincipal, "edtContrato");
    btnLocalizaContrato = new QToolButton(tbsPrincipal);
    btnLocalizaContrato->setObjectName(QStringLiteral("btnLocalizaContrato"));
    btnLocalizaContrato->setText(QStringLiteral("..."));
    auto *linhaContrato = new QHBoxLayout();
    linhaContrato->addWidget(edtContrato);
    linhaContrato->addWidget(btnLocalizaContrato);
    edtCidade = campoSomenteLeitura(tbsPrincipal, "edtCidade");
    edtFilial = campoSomenteLeitura(tbsPrincipal, "edtFilial");
    edtStatus = campoSomenteLeitura(tbsPrincipal, "edtStatus");
    edtStatus->setText(QStringLiteral("Aberta"));
    edtObservacao = new QLineEdit(tbsPrincipal);
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    // Both observation fields stop at 200 characters, so longer text can't be typed in.
    edtObservacao->setMaxLength(200);
    lblFuncionarioComissao = new QLabel(QStringLiteral("Funcionário comissionado:"), tbsPrincipal);
    cmbFuncionarioComissao = new QComboBox(tbsPrincipal);
    cmbFuncionarioComissao->setObjectName(QStringLiteral("cmbFuncionarioComissao"));
    lblUsuarioComissaoAntiga = new QLabel(tbsPrincipal);
    lblUsuarioSolicitante = new QLabel(tbsPrincipal);
    lblUsuarioAprovouNegou = new QLabel(tbsPrincipal);
    lblUsuarioAutorizacaoEspecial = new QLabel(tbsPrincipal);
    f->addRow(QStringLiteral("Data:"), edtDtDispensa);
    f->addRow(QStringLiteral("Data de Adesão:"), edtDtAdesao);
    f->addRow(QStringLiteral("Motivo:"), cmbMotivo);
    f->addRow(QStringLiteral("Contrato:"), linhaContrato);
    f->addRow(QStringLiteral("Cidade:"), edtCidade);
    f->addRow(QStringLiteral("Filial:"), edtFilial);
    f->addRow(QStringLiteral("Status:"), edtStatus);
    f->addRow(QStringLiteral("Observação:"), edtObservacao);
    f->addRow(lblFuncionarioComissao, cmbFuncionarioComissao);
    f->addRow(lblUsuarioComissaoAntiga);
    f->addRow(lblUsuarioSolicitante);
    f->addRow(lblUsuarioAprovouNegou);
    f->addRow(lblUsuarioAutorizacaoEspecial);
    grpAuditoria = new QGroupBox(QStringLiteral("Auditoria"), tbsPrincipal);
    auto *fa = new QFormLayout(grpAuditoria);
    edtObservacaoAuditoria = new QLineEdit(grpAuditoria);
    edtObservacaoAuditoria->setObjectName(QStringLiteral("edtObservacaoAuditoria"));
    edtObservacaoAuditoria->setMaxLength(200);
    btnEfetuarDispensa = new QPushButton(QStringLiteral("Efetuar Dispensa"), grpAuditoria);
    btnEfetuarDispensa->setObjectName(QStringLiteral("btnEfetuarDispensa"));
    btnNegarDispensa = new QPushButton(QStringLiteral("Negar Dispensa"), grpAuditoria);
    btnNegarDispensa->setObjectName(QStringLiteral("btnNegarDispensa"));
    auto *botoesAuditoria = new QHBoxLayout();
    botoesAuditoria->addWidget(btnEfetuarDispensa);
    botoesAuditoria->addWidget(btnNegarDispensa);
    fa->addRow(QStringLiteral("Observação da Auditoria:"), edtObservacaoAuditoria);
    fa->addRow(botoesAuditoria);
    f->addRow(grpAuditoria);
    // Hidden until CmbMotivoChange loads a motive that pays commission.
    lblFuncionarioComissao->setVisible(false);
    cmbFuncionarioComissao->setVisible(false);
    connect(cmbMotivo, &QComboBox::activated, this, [this] { CmbMotivoChange(); });
    connect(btnLocalizaContrato, &QToolButton::clicked, this, [this] { btnLocalizaContratoClick(); });
    connect(btnEfetuarDispensa, &QPushButton::clicked, this, [this] { btnEfetuarDispensaClick(); });
    connect(btnNegarDispensa, &QPushButton::clicked, this, [this] { btnNegarDispensaClick(); });

    // ---- invoices
    tsFaturas = new QWidget;
    auto *vf = new QVBoxLayout(tsFaturas);
    vf->addWidget(new QLabel(QStringLiteral("Faturas da Dispensa"), tsFaturas));
    lvFaturas = ui::NovaListaDeLinhas(tsFaturas, {QStringLiteral("Referência"), QStringLiteral("Valor"), QStringLiteral("Vencimento"),
                                                  QStringLiteral("Dt. Pgto"), QStringLiteral("Valor Pago")},
                                      {80, 70, 100, 90, 70});
    lvFaturas->setObjectName(QStringLiteral("lvFaturas"));
    vf->addWidget(lvFaturas, 1);
    auto *hf = new QHBoxLayout();
    chkExibirTodas = new QCheckBox(QStringLiteral("Exibir Todas as Faturas Abertas"), tsFaturas);
    chkMarcarTodas = new QCheckBox(QStringLiteral("Marcar / Desmarcar todas"), tsFaturas);
    btnGravaFaturas = new QPushButton(QStringLiteral("Gravar Faturas"), tsFaturas);
    btnGravaFaturas->setObjectName(QStringLiteral("btnGravaFaturas"));
    hf->addWidget(chkExibirTodas);
    hf->addWidget(chkMarcarTodas);
    hf->addWidget(btnGravaFaturas);
    vf->addLayout(hf);
    // These stay off until tsFaturasShow has loaded the list and worked out which of them the user
    // may use.
    chkExibirTodas->setEnabled(false);
    chkMarcarTodas->setEnabled(false);
    btnGravaFaturas->setEnabled(false);
    pgcDados->addTab(tsFaturas, QStringLiteral("Faturas"));
    // clicked answers to the user only. Code that sets this box with setChecked must reload the
    // list itself, as tsFaturasShow does.
    connect(chkExibirTodas, &QCheckBox::clicked, this, [this] { MontaFaturas(); });
    connect(chkMarcarTodas, &QCheckBox::clicked, this, [this](bool m) { ui::MarcaLsv(lvFaturas, m); });
    connect(btnGravaFaturas, &QPushButton::clicked, this, [this] { btnGravaFaturasClick(); });

    // ---- variables
    tsVariaveis = new QWidget;
    auto *vv = new QVBoxLayout(tsVariaveis);
    lblPEA = new QLabel(QStringLiteral("PEA (Promoções Especiais Autorizadas)"), tsVariaveis);
    vv->addWidget(lblPEA);
    lsvVariaveis = ui::NovaListaDeLinhas(tsVariaveis, {QStringLiteral("Variável"), QStringLiteral("Valor encontrado"),
                                                       QStringLiteral("Operador"), QStringLiteral("Valor esperado"),
                                                       QStringLiteral("Situação")},
                                         {340, 170, 60, 130});
    lsvVariaveis->setObjectName(QStringLiteral("lsvVariaveis"));
    vv->addWidget(lsvVariaveis, 1);
    vv->addWidget(new QLabel(QStringLiteral("Aprovada / Reprovada / Aprovação Manual / Autorização Especial"), tsVariaveis));
    auto *hv = new QHBoxLayout();
    btnAprovarVariavel = new QPushButton(QStringLiteral("Aprovar Variável"), tsVariaveis);
    btnAutorizarDispensa = new QPushButton(QStringLiteral("Autorização Especial"), tsVariaveis);
    hv->addWidget(btnAprovarVariavel);
    hv->addWidget(btnAutorizarDispensa);
    hv->addStretch();
    vv->addLayout(hv);
    pgcDados->addTab(tsVariaveis, QStringLiteral("Variáveis"));
    connect(btnAprovarVariavel, &QPushButton::clicked, this, [this] { btnAprovarVariavelClick(); });
    connect(btnAutorizarDispensa, &QPushButton::clicked, this, [this] { btnAutorizarDispensaClick(); });

    // ---- attachments
    tsAnexos = new QWidget;
    auto *van = new QVBoxLayout(tsAnexos);
    lsvAnexos = ui::NovaListaDeLinhas(tsAnexos, {QStringLiteral("Nome do arquivo"), QStringLiteral("Tamanho")}, {350, 80});
    lsvAnexos->setObjectName(QStringLiteral("lsvAnexos"));
    lsvAnexos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsvAnexos->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The list uses ActionsContextMenu, so adding the actions to it is all that is needed to make
    // them its right-click menu.
    acVisualizar = new QAction(QStringLiteral("Visualizar"), lsvAnexos);
    acBaixar = new QAction(QStringLiteral("Baixar"), lsvAnexos);
    lsvAnexos->addAction(acVisualizar);
    lsvAnexos->addAction(acBaixar);
    van->addWidget(lsvAnexos, 1);
    van->addWidget(new QLabel(QStringLiteral("Clique com o botão direito sobre o arquivo para mais opções"), tsAnexos));
    auto *ha = new QHBoxLayout();
    btnAnexar = new QPushButton(QStringLiteral("Anexar"), tsAnexos);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    btnExcluirAnexo = new QPushButton(QStringLiteral("Excluir"), tsAnexos);
    btnExcluirAnexo->setObjectName(QStringLiteral("btnExcluirAnexo"));
    ha->addWidget(btnAnexar);
    ha->addWidget(btnExcluirAnexo);
    ha->addStretch();
    van->addLayout(ha);
    pgcDados->addTab(tsAnexos, QStringLiteral("Anexos"));
    QtdAbasFixas = 3;
    connect(btnAnexar, &QPushButton::clicked, this, [this] { btnAnexarClick(); });
    connect(btnExcluirAnexo, &QPushButton::clicked, this, [this] { btnExcluirAnexoClick(); });
    connect(acVisualizar, &QAction::triggered, this, [this] { VisualizarClick(); });
    connect(acBaixar, &QAction::triggered, this, [this] { BaixaAnexo(); });
    connect(lsvAnexos, &QTreeWidget::itemDoubleClicked, this, [this] { VisualizarClick(); });

    // Each page is loaded when it is opened, so its queries run only if it is looked at, and run
    // again on each visit. Attachments also need a current row in QRY, since they belong to a
    // saved request.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int i) {
        QWidget *w = pgcDados->widget(i);
        if (w == tsFaturas)
            tsFaturasShow();
        else if (w == tsVariaveis)
            MontaVariaveis();
        else if (w == tsAnexos && QRY.active() && !QRY.isEmpty())
            MontaAnexos();
    });

    // These names must match the ones SetUpdate fills. The procedure serves changes to existing
    // requests; a new one goes through InsereDispensa in ExecutaGravacao instead.
    SPU.setProcName(QStringLiteral("SPUaudDispensa"));
    for (const char *p : {"idDispensa", "dtDispensa", "dtAdesao", "dtConcluida", "dsObservacao", "dsObservacaoAuditoria",
                          "idContrato", "idStatusDispensa", "idMotivo", "idUsuario", "idFuncionarioComissao",
                          "idUsuarioAprovouNegou"})
        SPU.addParam(QString::fromLatin1(p));
    SPU.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("SPDaudDispensa"));
    SPD.addParam(QStringLiteral("idDispensa"));
    SPD.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    // The list offers the friendly name when there is one and the description otherwise. Its "all"
    // entry has no positive key, and MontaQry then adds no status condition.
    ui::MontaCbbNaChave(cmbStatusPesquisa,
                        QStringLiteral("select idStatusDispensa, coalesce(nmStatusDispensa, dsStatusDispensa) as nmStatusDispensa"
                                       "  from audStatusDispensa order by 2"),
                        QStringLiteral("idStatusDispensa"), QStringLiteral("nmStatusDispensa"),
                        QStringLiteral("-- TODOS OS STATUS --"), idStatusDispensaPesquisa);
    MontaMotivos();
}

TfrmCadDispensa::~TfrmCadDispensa() = default;

// ---------------------------------------------------------------- list

void TfrmCadDispensa::MontaQry(bool PreencherCampos)
{
    // The mode decides both the conditions and the row limit, so callers set it with SetOp before
    // opening the list.
    const TOperacao op = GetOp();
    QRY.clearParams();
    // The lateral subquery tells whether the motive has a variable asking for special
    // authorization, and its limit 1 keeps a motive with several from repeating the request. The
    // derived column then reads "Aprovada" when the flag is true and "Autorização Especial" while
    // neither flag nor authorizing user is stored. It is empty after a refusal or when the motive
    // needs none. The closing "where 1 = 1" lets every later condition begin with "and".
    QRY.setSQL(QStringLiteral(
        "select D.idDispensa, D.dtDispensa, D.dtAdesao, D.dtConcluida, D.dsObservacao, D.dsObservacaoAuditoria,"
        "       D.idContrato, D.idStatusDispensa, D.idMotivo, D.idUsuario, D.idUsuarioComissao, D.idFuncionarioComissao,"
        "       D.flAutorizacaoEspecial, D.dsObservacaoAutorizacaoEspecial, D.idUsuarioAutorizacaoEspecial,"
        "       D.idUsuarioAprovouNegou, C.cdContrato, trim(P.nmPessoa) as nmPessoa, F.nmFilial, M.nmMotivo, U.nmLogin,"
        "       coalesce(S.nmStatusDispensa, S.dsStatusDispensa) as nmStatusDispensa, E.nmCidade, E.sgEstado,"
        "       case when A.flAutorizacaoEspecial then"
        "            case when coalesce(D.flAutorizacaoEspecial, false) then 'Aprovada'"
        "                 when D.flAutorizacaoEspecial is null and D.idUsuarioAutorizacaoEspecial is null then 'Autorização Especial'"
        "                 else '' end"
        "            else '' end as AutorizacaoEspecial"
        "  from audDispensa D"
        "  join cntContrato C on C.idContrato = D.idContrato"
        "  join audStatusDispensa S on S.idStatusDispensa = D.idStatusDispensa"
        "  join audMotivo M on M.idMotivo = D.idMotivo"
        "  left join tbgPessoa P on P.idPessoa = C.idPessoa"
        "  left join vwUsuario U on U.idUsuario = D.idUsuario"
        "  left join tbgFilial F on F.idFilial = C.idFilial"
        "  left join tbgRegional R on R.idRegional = F.idRegional"
        "  left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
        "  left join lateral (select true as flAutorizacaoEspecial from audVariavelMotivo VM"
        "                       join audVariavel V on V.idVariavel = VM.idVariavel"
        "                      where VM.idMotivo = D.idMotivo and not VM.flDesativado and not V.flAtivo"
        "                        and V.flAutorizacaoEspecial limit 1) A on true"
        " where 1 = 1"));
    const int status = ui::CbbChaveEscolhida(cmbStatusPesquisa);
    if (status > 0) {
        QRY.addSQL(QStringLiteral(" and D.idStatusDispensa = :status"));
        QRY.bind(QStringLiteral("status"), status);
    }
    // While a record is being edited, or its fields are being filled, the query narrows to that
    // one key, so the current row is the record on the form.
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and D.idDispensa = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        // A column name can't be a bound parameter, so it comes from this fixed array and only the
        // typed text is bound. The order is that of cmbLocalizaPor: "Regional" is entry 3 and
        // searches R.nmRegional.
        static const char *const colunas[] = {"C.cdContrato::text", "M.nmMotivo", "F.nmFilial", "R.nmRegional", "U.nmLogin",
                                              "U.nmUsuario"};
        // An index of -1, when nothing is selected, becomes 0 and searches by contract instead of
        // reading outside the array.
        const int i = qBound(0, cmbLocalizaPor->currentIndex(), 5);
        // the typed text is taken literally
        QRY.addSQL(QStringLiteral(" and strpos(lower(coalesce(%1, '')), lower(:texto)) > 0").arg(QLatin1String(colunas[i])));
        QRY.bind(QStringLiteral("texto"), EdtTextoLocaliza->text());
    }
    // Within a status the newest come first, by conclusion date or, when that is null, by request
    // date. The id settles ties, so the order stays the same between runs.
    QRY.addSQL(QStringLiteral(" order by D.idStatusDispensa, coalesce(D.dtConcluida, D.dtDispensa) desc, D.idDispensa desc"));
    // Only a search returns all its matches; the ordinary list stops at 30 rows.
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 30"));
    Local->SalvaTextoSQL(&QRY, QStringLiteral("cadDispensa - Montaqry.sql"));
}

void TfrmCadDispensa::SetVisible()
{
    dbg->clearColumns();
    AdicionaColuna(QStringLiteral("dtDispensa"), QStringLiteral("Data"), 65, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("cdContrato"), QStringLiteral("Contrato"), 50, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmMotivo"), QStringLiteral("Motivo"), 195, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmLogin"), QStringLiteral("Usuário"), 100, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmStatusDispensa"), QStringLiteral("Status"), 60, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmCidade"), QStringLiteral("Cidade"), 100, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("nmFilial"), QStringLiteral("Filial"), 100, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("sgEstado"), QStringLiteral("Estado"), 50, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("AutorizacaoEspecial"), QStringLiteral("Autorização Especial"), 120, Qt::AlignLeft, dbg);
    AdicionaColuna(QStringLiteral("dsObservacao"), QStringLiteral("Observação"), 250, Qt::AlignLeft, dbg);
    // The status action needs a row to work on. Its state is recomputed only here, which is why
    // the methods that reopen the list call SetVisible afterwards.
    acAlterarStatus->setEnabled(QRY.active() && !QRY.isEmpty());
}

// Both lists are filled around idMotivo and idFuncionarioComissao, so those members must already
// hold the record's values.
void TfrmCadDispensa::RetornaDados()
{
    MontaMotivos();
    MontaFuncionariosComissao();
}

// Loads the form from the current row of QRY. With no row it returns at once and leaves the
// previous values in place, so callers check for a row when they depend on the new ones.
void TfrmCadDispensa::SetFields()
{
    if (!QRY.active() || QRY.isEmpty() || QRY.eof())
        return;
    auto campo = [this](const char *n) { return QRY.fieldByName(QString::fromLatin1(n)); };
    ChaveID = campo("idDispensa").asInteger();
    edtObservacao->setText(campo("dsObservacao").asString());
    edtObservacaoAuditoria->setText(campo("dsObservacaoAuditoria").asString());
    idContrato = campo("idContrato").asInteger();
    idStatusDispensa = campo("idStatusDispensa").asInteger();
    idMotivo = campo("idMotivo").asInteger();
    idUsuario = campo("idUsuario").asInteger();
    idUsuarioComissao = campo("idUsuarioComissao").asInteger();
    idFuncionarioComissao = campo("idFuncionarioComissao").asInteger();
    idUsuarioAprovouNegou = campo("idUsuarioAprovouNegou").asInteger();
    idUsuarioAutorizacaoEspecial = campo("idUsuarioAutorizacaoEspecial").asInteger();
    // Three states are kept: null for undecided, true for granted and false for denied. A stored
    // null with an authorizing user means that somebody decided and did not grant it, so it is
    // read as false. For example, null with user 12 gives false, while null with user 0 stays
    // null.
    AutorizadoEspecialmente = campo("flAutorizacaoEspecial").value();
    if (AutorizadoEspecialmente.isNull() && idUsuarioAutorizacaoEspecial > 0)
        AutorizadoEspecialmente = false;
    txtDsAutorizadoEspecialmente = campo("dsObservacaoAutorizacaoEspecial").asString();
    edtContrato->setText(campo("cdContrato").asString() + QStringLiteral(" - ") + campo("nmPessoa").asString());
    edtCidade->setText(campo("nmCidade").asString().trimmed() + QStringLiteral(" - ") + campo("sgEstado").asString().trimmed());
    edtFilial->setText(campo("nmFilial").asString().trimmed());
    edtStatus->setText(campo("nmStatusDispensa").asString().trimmed());
    edtDtDispensa->setText(dataOuVazio(campo("dtDispensa")));
    edtDtAdesao->setText(dataOuVazio(campo("dtAdesao")));
    lblUsuarioComissaoAntiga->setText(idUsuarioComissao > 0 ? QStringLiteral("Usuário comissão antiga: ") + nomeDaPessoa(idUsuarioComissao)
                                                            : QString());
    lblUsuarioSolicitante->setText(idUsuario > 0 ? QStringLiteral("Usuário solicitante: ") + nomeDaPessoa(idUsuario) : QString());
    // The name appears only when the status is realized or denied. In any other status the label
    // is blank, even if a user id is stored.
    lblUsuarioAprovouNegou->setText(
        idUsuarioAprovouNegou > 0 && (idStatusDispensa == StatusRealizada || idStatusDispensa == StatusNegada)
            ? QStringLiteral("Usuário que ") + (idStatusDispensa == StatusRealizada ? QStringLiteral("aprovou") : QStringLiteral("negou"))
                  + QStringLiteral(" a Dispensa: ") + nomeDoUsuario(idUsuarioAprovouNegou)
            : QString());
    lblUsuarioAutorizacaoEspecial->setText(idUsuarioAutorizacaoEspecial > 0
                                               ? QStringLiteral("Usuário Autorização Especial: ")
                                                     + nomeDoUsuario(idUsuarioAutorizacaoEspecial).left(30)
                                               : QString());
    // Runs after the ids above have been copied, because filling the lists selects the motive and
    // the employee by those ids.
    RetornaDados();
    // The text set above holds at least the dash between code and name, so for a stored request
    // the search button ends up disabled and its contract stays fixed.
    btnLocalizaContrato->setEnabled(edtContrato->text().trimmed().isEmpty());
    // One permission drives the whole audit box. The flag is kept because the effect and deny
    // buttons check it again when clicked.
    PodeEfetuarNegarDispensa = Local->TemPermissao(op::AuditoriaDispensa);
    grpAuditoria->setEnabled(PodeEfetuarNegarDispensa);
    edtObservacaoAuditoria->setStyleSheet(PodeEfetuarNegarDispensa ? QString()
                                                                   : QStringLiteral("background-color: rgb(230, 230, 230);"));
}

// Fills the procedure from the widgets and the loaded ids. The two dates are read back from the
// text on the form, so they go out at midnight. The conclusion date and the requesting user are
// sent as null, so this save does not pass on the values loaded from the row.
void TfrmCadDispensa::SetUpdate()
{
    SPU.setParam(QStringLiteral("idDispensa"), ChaveID);
    SPU.setParam(QStringLiteral("dtDispensa"), dataDoTexto(edtDtDispensa->text()));
    SPU.setParam(QStringLiteral("dtAdesao"), dataDoTexto(edtDtAdesao->text()));
    SPU.setParam(QStringLiteral("dtConcluida"), QVariant());
    SPU.setParam(QStringLiteral("dsObservacao"), edtObservacao->text());
    SPU.setParam(QStringLiteral("dsObservacaoAuditoria"), edtObservacaoAuditoria->text());
    SPU.setParam(QStringLiteral("idContrato"), idContrato);
    SPU.setParam(QStringLiteral("idStatusDispensa"), idStatusDispensa);
    SPU.setParam(QStringLiteral("idMotivo"), ui::CbbChaveEscolhida(cmbMotivo));
    SPU.setParam(QStringLiteral("idUsuario"), QVariant());
    // No choice must reach the database as null, since 0 is not an employee key. The approving
    // user below follows the same rule.
    const int func = ui::CbbChaveEscolhida(cmbFuncionarioComissao);
    SPU.setParam(QStringLiteral("idFuncionarioComissao"), func > 0 ? QVariant(func) : QVariant());
    SPU.setParam(QStringLiteral("idUsuarioAprovouNegou"), idUsuarioAprovouNegou > 0 ? QVariant(idUsuarioAprovouNegou) : QVariant());
}

void TfrmCadDispensa::SetDelete() { SPD.setParam(QStringLiteral("idDispensa"), ChaveID); }

// In the list the highlighted row may not have been loaded into the form yet, so its status is
// read from QRY. The member is the fallback when there is no row.
int TfrmCadDispensa::statusDaLinhaAtual()
{
    if (!QRY.active() || QRY.isEmpty() || QRY.eof())
        return idStatusDispensa;
    return QRY.fieldByName(QStringLiteral("idStatusDispensa")).asInteger();
}

void TfrmCadDispensa::btnLocalizaClick()
{
    // Enter in the text keeps the usual refusal of an empty search.
    if (EdtTextoLocaliza->text().isEmpty() && sender() == EdtTextoLocaliza) {
        TfrmCad_SPMestreDetalhe::btnLocalizaClick();
        return;
    }
    // Search mode must be on while AbreLista runs, because MontaQry then adds the text condition
    // and drops the 30-row limit. Browse mode comes back right after. An empty text through the
    // button matches every row, as strpos finds an empty string at position 1, so the status
    // filter alone decides.
    idStatusDispensaPesquisa = ui::CbbChaveEscolhida(cmbStatusPesquisa);
    SetOp(TOperacao::l);
    AbreLista(false);
    MostraQuantidade();
    SetOp(TOperacao::b);
    SetVisible();
}

// ---------------------------------------------------------------- motive and employees

void TfrmCadDispensa::MontaMotivos()
{
    // A new request is offered only enabled motives whose validity covers the present moment. In
    // the other modes the list holds them all, so an old request can still show a motive that has
    // since expired.
    const bool incluindo = GetOp() == TOperacao::i;
    QString sql = QStringLiteral("select M.idMotivo, M.nmMotivo from audMotivo M");
    if (incluindo)
        sql += QStringLiteral(" where not M.flDesativado and localtimestamp between M.dtInicioVigencia and M.dtFimVigencia");
    sql += QStringLiteral(" order by M.nmMotivo");
    // The list is refilled silently, and the change handler is then called once by hand when there
    // is a motive to apply. Without that call the motive's rules and the commission fields would
    // stay as they were for the previous record.
    QSignalBlocker bloqueio(cmbMotivo);
    ui::MontaCbbNaChave(cmbMotivo, sql, QStringLiteral("idMotivo"), QStringLiteral("nmMotivo"),
                        QStringLiteral("-- SELECIONE UM MOTIVO --"), idMotivo);
    if (idMotivo > 0)
        CmbMotivoChange();
}

// Reloads the motive's rules from the key in the list and applies them to the form. It serves both
// the user's choice and the filling of a record, so the refusals apply only in insert or update
// mode; browsing an old request must not raise messages.
void TfrmCadDispensa::CmbMotivoChange()
{
    idMotivo = ui::CbbChaveEscolhida(cmbMotivo);
    Motivo = LeMotivo(idMotivo);
    QtdParcelasAbertas = Motivo.qtdParcelasAbertas;
    const bool editando = GetOp() == TOperacao::i || GetOp() == TOperacao::u;
    // The validity test comes before the CPD test, and only one message is shown. Each refusal
    // resets both the list and idMotivo, otherwise the variables and the save would still see the
    // rejected motive.
    if (idMotivo > 0 && editando && (Motivo.flDesativado || Motivo.ForaVigencia)) {
        Local->MSG_OK(QStringLiteral("Motivo desativado ou fora da vigência! Escolha outro motivo para a dispensa."), true);
        ui::PosicionaCbb(cmbMotivo, 0);
        idMotivo = 0;
    } else if (idMotivo > 0 && editando && Motivo.flApenasCPD && !PodePedirPEA(*Local)) {
        Local->MSG_OK(QStringLiteral("Apenas o CPD pode solicitar a PEA."), true);
        ui::PosicionaCbb(cmbMotivo, 0);
        idMotivo = 0;
    }
    lblFuncionarioComissao->setVisible(Motivo.flComissiona);
    cmbFuncionarioComissao->setVisible(Motivo.flComissiona);
    MontaFuncionariosComissao();
}

void TfrmCadDispensa::MontaFuncionariosComissao()
{
    QString filtro;
    // Two motives restrict the employees by job: 19 lists only job 223, and 46 lists every job but
    // 153. Any other motive leaves the filter empty and lists the whole view.
    if (idMotivo == 19)
        filtro = QStringLiteral(" where idCargo = 223");
    else if (idMotivo == 46)
        filtro = QStringLiteral(" where idCargo not in (153)");
    ui::MontaCbbNaChave(cmbFuncionarioComissao,
                        QStringLiteral("select idFuncionario, trim(nmFuncionario) || ' - ' || trim(coalesce(Cargo, '')) as nmFuncionario"
                                       "  from dbFolha.vwCarreiraAtiva") + filtro + QStringLiteral(" order by 2"),
                        QStringLiteral("idFuncionario"), QStringLiteral("nmFuncionario"),
                        QStringLiteral("-- SELECIONE UM FUNCIONÁRIO --"), idFuncionarioComissao);
}

void TfrmCadDispensa::btnLocalizaContratoClick()
{
    // When the EscolheContrato member is set it takes the place of the search window. An empty map
    // means that nothing was chosen, and the form stays untouched.
    const QVariantMap c = EscolheContrato ? EscolheContrato() : contrato::EscolheContrato(this);
    if (c.isEmpty())
        return;
    mostraContrato(c);
}

// Shows a contract given as a map of column names. Keys are compared without regard to case, and a
// missing one gives a null value, which ends up as 0 or empty text.
void TfrmCadDispensa::mostraContrato(const QVariantMap &c)
{
    auto v = [&c](const char *n) {
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    idContrato = v("idContrato").toInt();
    edtContrato->setText(v("cdContrato").toString() + QStringLiteral(" - ") + v("nmPessoa").toString().trimmed());
    edtCidade->setText(v("nmCidade").toString().trimmed() + QStringLiteral(" - ") + v("sgEstado").toString().trimmed());
    edtFilial->setText(v("nmFilial").toString().trimmed());
    const QDateTime adesao = v("dtNovaAdesao").toDateTime();
    edtDtAdesao->setText(adesao.isValid() ? adesao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // One contract per request: after the choice the button stays off until tbtIncluiClick starts
    // another request.
    btnLocalizaContrato->setEnabled(false);
    // The page already open gets no currentChanged signal, so it is reloaded here; the others load
    // when they are opened.
    if (pgcDados->currentWidget() == tsFaturas)
        tsFaturasShow();
    else if (pgcDados->currentWidget() == tsVariaveis)
        MontaVariaveis();
}

void TfrmCadDispensa::NovaDispensaDoContrato(int idContratoEscolhido, bool zeraCarencia)
{
    tbtIncluiClick();
    // Must come after tbtIncluiClick, which resets this flag to false. It is used later, when the
    // request is decided or effected.
    flZeraCarenciaPreContrato = zeraCarencia;
    auto q = db::NovaQuery(QStringLiteral(
        "select C.idContrato, C.cdContrato, P.nmPessoa, F.nmFilial, E.nmCidade, E.sgEstado, A.dtNovaAdesao"
        "  from cntContrato C left join tbgPessoa P on P.idPessoa = C.idPessoa"
        "  left join tbgFilial F on F.idFilial = C.idFilial"
        "  left join vwEndereco E on E.idLogradouro = C.idLogradouroReside"
        "  left join vwContratoNovaAdesao A on A.idContrato = C.idContrato"
        " where C.idContrato = :c"),
                           nullptr, {{QStringLiteral("c"), idContratoEscolhido}});
    if (q->isEmpty())
        return;
    // Builds a map with the names mostraContrato looks up, so a contract chosen by key fills the
    // form exactly like one picked in the search.
    QVariantMap c;
    for (const char *n : {"idContrato", "cdContrato", "nmPessoa", "nmFilial", "nmCidade", "sgEstado", "dtNovaAdesao"})
        c.insert(QString::fromLatin1(n), q->fieldByName(QString::fromLatin1(n)).value());
    mostraContrato(c);
}

// ---------------------------------------------------------------- variables

void TfrmCadDispensa::MontaVariaveis()
{
    // Cleared before anything can fail or return, so the page never shows the variables of another
    // request. Rebuilding also discards manual approvals made on this page, since they live only
    // in Variaveis.
    lsvVariaveis->clear();
    Variaveis = VariaveisDaDispensa();
    const int motivo = ui::CbbChaveEscolhida(cmbMotivo);
    lblPEA->setText(cmbMotivo->currentText());
    // A new request needs a motive and a contract before its variables can be worked out; a stored
    // one needs its key. Until then the page stays empty without a message.
    if (GetOp() == TOperacao::i ? (motivo < 1 || idContrato < 1) : ChaveID < 1)
        return;
    try {
        // Key 0 tells the calculation that the request isn't stored yet, so it has to rely on the
        // motive and the contract.
        Variaveis = dispensas::MontaVariaveis(GetOp() == TOperacao::i ? 0 : ChaveID, motivo, idContrato, AutorizadoEspecialmente);
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        return;
    }
    // Rows are added in the order of Variaveis.linhas, and btnAprovarVariavelClick uses the row
    // number as an index into it. Sorting or filtering the widget would break that link.
    for (const VariavelDispensa &v : Variaveis.linhas) {
        auto *it = new QTreeWidgetItem(lsvVariaveis);
        it->setText(0, v.nmVariavel);
        // When the value couldn't be obtained, the error text takes its place in the column.
        it->setText(1, v.dsErro.isEmpty() ? v.dsValorEncontrado : v.dsErro);
        it->setText(2, v.cdOperador);
        it->setText(3, v.dsValorEsperado);
        it->setText(4, textoDoEstado(v.estado));
        it->setData(0, Qt::UserRole, v.idVariavelMotivo);
    }
}

// Accepts only a row that awaits manual approval. The change stays in memory, on the screen and in
// Variaveis, until btnEfetuarDispensaClick passes the approvals on with AprovadasManualmente().
void TfrmCadDispensa::btnAprovarVariavelClick()
{
    QTreeWidgetItem *it = lsvVariaveis->currentItem();
    const int i = it ? lsvVariaveis->indexOfTopLevelItem(it) : -1;
    if (i < 0 || i >= Variaveis.linhas.size() || Variaveis.linhas[i].estado != EstadoVariavel::AprovacaoManual) {
        Local->MSG_OK(QStringLiteral("Selecione uma Variável com Aprovação Manual!"));
        lsvVariaveis->setFocus();
        return;
    }
    Variaveis.linhas[i].estado = EstadoVariavel::Aprovada;
    it->setText(4, textoDoEstado(EstadoVariavel::Aprovada));
}

void TfrmCadDispensa::btnAutorizarDispensaClick()
{
    if (ChaveID < 1)
        return;
    TfrmAutorizacaoEspecialDispensa d(this);
    d.idDispensa = ChaveID;
    // The dialog starts with the present decision, so closing it without deciding hands the same
    // value back below.
    d.Autorizado = AutorizadoEspecialmente;
    // The code found for the motive serves twice: it chooses the caption and it is the permission
    // required. With 0 nobody may decide, and the dialog opens for reading only.
    const int codigo = CodigoAutorizacaoEspecial(idMotivo);
    QString titulo = QStringLiteral("Autorização Especial da Dispensa");
    switch (codigo) {
    case 103082000: titulo = QStringLiteral("Autorização Especial da Dispensa - Diretor Administrativo"); break;
    case 103082100: titulo = QStringLiteral("Autorização Especial da Dispensa - Superintendente"); break;
    case 103082200: titulo = QStringLiteral("Autorização Especial da Dispensa - Gerente Comercial"); break;
    case 103082300: titulo = QStringLiteral("Autorização Especial da Dispensa - Gerente Administrativo"); break;
    case 106400058: titulo = QStringLiteral("Autorização Especial do Coordenador de Cobrança"); break;
    default: break;
    }
    d.Prepara(titulo, codigo > 0 && Local->TemPermissao(codigo),
              idUsuarioAutorizacaoEspecial > 0 ? nomeDoUsuario(idUsuarioAutorizacaoEspecial) : QString(),
              txtDsAutorizadoEspecialmente);
    if (ExecutaDialogo)
        ExecutaDialogo(&d);
    else
        d.exec();
    // The authorization is an input to the variables, so they are worked out again with the value
    // the dialog leaves.
    AutorizadoEspecialmente = d.Autorizado;
    MontaVariaveis();
}

// ---------------------------------------------------------------- invoices

void TfrmCadDispensa::mostraFaturas(const QList<FaturaDispensa> &faturas)
{
    // DetalheAntes is rebuilt with the list and remembers which invoices came marked. Saving
    // compares the marks on the screen with it, so the two must always be loaded together.
    lvFaturas->clear();
    DetalheAntes.clear();
    for (const FaturaDispensa &f : faturas) {
        auto *it = new QTreeWidgetItem(lvFaturas);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, f.marcada ? Qt::Checked : Qt::Unchecked);
        it->setText(0, f.cdReferencia);
        it->setText(1, f.vlFatura.formatado());
        it->setTextAlignment(1, Qt::AlignRight);
        it->setText(2, f.dtVencimento.toString(QStringLiteral("dd/MM/yyyy")));
        it->setText(3, f.dtPago.isValid() ? f.dtPago.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        // An unpaid invoice shows a blank, not a zero amount.
        it->setText(4, f.vlPago.isNull() ? QString() : util::Dinheiro::deVariant(f.vlPago).formatado());
        it->setTextAlignment(4, Qt::AlignRight);
        // The invoice id travels on the first column, where faturasMarcadas reads it back.
        it->setData(0, Qt::UserRole, f.idFatura);
        if (f.marcada)
            DetalheAntes << f.idFatura;
    }
}

// Reads the marks straight from the widget, so it gives what the user sees at that moment. The
// result is empty while the invoice page hasn't been loaded.
QList<int> TfrmCadDispensa::faturasMarcadas() const
{
    QList<int> r;
    for (int i = 0; i < lvFaturas->topLevelItemCount(); ++i)
        if (lvFaturas->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << lvFaturas->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return r;
}

// A request not yet saved is passed as 0, whatever ChaveID holds, so the invoices come from the
// contract.
void TfrmCadDispensa::MontaFaturas()
{
    mostraFaturas(FaturasDaDispensa(GetOp() == TOperacao::i ? 0 : ChaveID, idContrato, chkExibirTodas->isChecked()));
}

// Prepares the invoice page on each visit: it loads the list, sets what the user may do, and for a
// new request may replace the list with an automatic selection. The box is cleared first because
// MontaFaturas reads it.
void TfrmCadDispensa::tsFaturasShow()
{
    {
        QSignalBlocker b(chkExibirTodas);
        chkExibirTodas->setChecked(false);
    }
    MontaFaturas();
    chkExibirTodas->setEnabled(true);
    // Judged on the list just loaded without the show-all option. When it has rows, mark-all is
    // off and saving needs its own permission; when it is empty, both are enabled.
    const bool vazia = lvFaturas->topLevelItemCount() == 0;
    chkMarcarTodas->setEnabled(vazia);
    btnGravaFaturas->setEnabled(vazia || Local->TemPermissao(op::GravarFaturasDispensa));
    lvFaturas->setEnabled(true);
    const int motivo = ui::CbbChaveEscolhida(cmbMotivo);
    // Some motives carry a table that says which invoices to dispense. For a new request the
    // system then makes the selection and the controls are locked, so the user can't alter it.
    if (GetOp() == TOperacao::i && motivo > 0 && idContrato > 0 && TemTabelaReceberDispensar(motivo)) {
        {
            QSignalBlocker b(chkExibirTodas);
            chkExibirTodas->setChecked(true);
        }
        chkExibirTodas->setEnabled(false);
        chkMarcarTodas->setEnabled(false);
        lvFaturas->setEnabled(false);
        const SelecaoAutomatica s = MontaFaturasVencidas(idContrato, motivo);
        mostraFaturas(s.faturas);
        // mostraFaturas has just noted the automatic marks as stored, but nothing is stored for a
        // new request, so the note is emptied.
        DetalheAntes.clear();
        QtdParcelasVencidas = s.QtdParcelasVencidas;
        QtdParcelasAbertas = s.QtdParcelasAbertas;
    }
}

void TfrmCadDispensa::btnGravaFaturasClick()
{
    // The mode is read before saving, because the save may leave update mode and the test below
    // needs to know how it began.
    const bool alterando = GetOp() == TOperacao::u;
    tbtGravaClick();
    // The invoices are written separately only for a change by a permitted user, or when a request
    // was saved without them. A new request writes its invoices along with itself and sets
    // FaturasGravadas, so it doesn't write them twice.
    if ((alterando && Local->TemPermissao(op::GravarFaturasDispensa)) || (DispensaGravada && !FaturasGravadas)) {
        if (ChaveID < 1)
            return;
        try {
            GravaFaturasDaDispensa(ChaveID, faturasMarcadas(), DetalheAntes);
        } catch (const std::exception &e) {
            Local->MSG_OK(QString::fromUtf8(e.what()), true);
            return;
        }
        FaturasGravadas = true;
        // Reloading makes DetalheAntes match what was just stored, so the next save compares
        // against the right set.
        MontaFaturas();
    }
}

// ---------------------------------------------------------------- modes and save

bool TfrmCadDispensa::processandoAnexo()
{
    // Guard shared by the toolbar and attachment methods. It shows the message itself, so callers
    // just return when it gives true.
    if (!ArquivoEmProcesso)
        return false;
    Local->MSG_OK(kProcessandoAnexos, true);
    return true;
}

void TfrmCadDispensa::tbtIncluiClick()
{
    if (processandoAnexo())
        return;
    // The state of the previous record is wiped before the base class changes mode, so nothing
    // from it can leak into the new request through handlers that run during the change.
    idContrato = idStatusDispensa = idMotivo = idUsuario = idUsuarioComissao = idFuncionarioComissao = 0;
    idUsuarioAprovouNegou = idUsuarioAutorizacaoEspecial = 0;
    AutorizadoEspecialmente = QVariant();
    txtDsAutorizadoEspecialmente.clear();
    ChaveID = 0;
    DispensaGravada = FaturasGravadas = flZeraCarenciaPreContrato = false;
    Motivo = MotivoDispensa();
    for (QLabel *l : {lblUsuarioComissaoAntiga, lblUsuarioSolicitante, lblUsuarioAprovouNegou, lblUsuarioAutorizacaoEspecial})
        l->clear();
    lblFuncionarioComissao->setVisible(false);
    cmbFuncionarioComissao->setVisible(false);
    lvFaturas->clear();
    lsvVariaveis->clear();
    DetalheAntes.clear();
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base class may not have entered insert mode; the fields are then left alone.
    if (GetOp() != TOperacao::i)
        return;
    for (QLineEdit *e : {edtDtAdesao, edtContrato, edtCidade, edtFilial, edtObservacao, edtObservacaoAuditoria})
        e->clear();
    edtDtDispensa->setText(Local->DataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    btnLocalizaContrato->setEnabled(true);
    // Shows the stored name of status 1, with "Aberta" as the fallback. Only the text is set;
    // idStatusDispensa stays 0 until a status is loaded or decided.
    edtStatus->setText(db::Volte(QStringLiteral("select coalesce(nmStatusDispensa, dsStatusDispensa) as nm"
                                                "  from audStatusDispensa where idStatusDispensa = 1"),
                                 QStringLiteral("nm"), {}, QStringLiteral("Aberta"))
                           .toString()
                           .trimmed());
    // Called after insert mode is on, since the mode is what limits the list to motives currently
    // valid.
    MontaMotivos();
    MontaFuncionariosComissao();
    PodeEfetuarNegarDispensa = Local->TemPermissao(op::AuditoriaDispensa);
    grpAuditoria->setEnabled(PodeEfetuarNegarDispensa);
}

void TfrmCadDispensa::tbtAlteraClick()
{
    if (processandoAnexo())
        return;
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
}

void TfrmCadDispensa::tbtCancelaClick()
{
    if (processandoAnexo())
        return;
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
}

// Leaves the edit mode first: MontaQry narrows to the edited key while inserting or updating, and
// the list would come back with that single request.
void TfrmCadDispensa::voltaParaLista()
{
    if (GetOp() == TOperacao::i || GetOp() == TOperacao::u)
        TfrmCad_SPMestreDetalhe::tbtCancelaClick();
    PGC->setCurrentWidget(tbsLista);
    AbreLista(false);
    MostraQuantidade();
    SetVisible();
}

// Changes go straight to the base class after the contract check. A new request must pass further
// tests, in order, before the question to the user: no other open request for the contract, a
// motive, at least one invoice, and an employee when the motive pays commission.
void TfrmCadDispensa::tbtGravaClick()
{
    if (processandoAnexo())
        return;
    if (edtContrato->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Nenhum contrato selecionado!"));
        return;
    }
    const TOperacao op = GetOp();
    // A contract may hold only one open request at a time, so a second one is stopped before it is
    // saved.
    if (op == TOperacao::i && DispensasAbertas(idContrato) > 0) {
        Local->MSG_OK(QStringLiteral("Existe(m) dispensa(s) com o status Aberta para este contrato, favor entrar em contato com a auditoria!"),
                      true);
        return;
    }
    if (op != TOperacao::i) {
        TfrmCad_SPMestreDetalhe::tbtGravaClick();
        DispensaGravada = true;
        return;
    }
    if (ui::CbbChaveEscolhida(cmbMotivo) < 1) {
        Local->MSG_OK(QStringLiteral("Escolha o motivo da dispensa."), true);
        return;
    }
    // For a new request the marks come from the invoice page, which is filled when it is opened.
    // Saving without having visited it ends here.
    if (faturasMarcadas().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Esta dispensa não possui faturas! Não é possível efetuar a Dispensa."), true);
        return;
    }
    if (Motivo.flComissiona && ui::CbbChaveEscolhida(cmbFuncionarioComissao) < 1) {
        Local->MSG_OK(QStringLiteral("Informe o representante."), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja EFETUAR a Dispensa?")) != mrYes) {
        // The two flags are set so that btnGravaFaturasClick, which calls this method, doesn't go
        // on to write invoices for a request the user gave up.
        FaturasGravadas = true;
        DispensaGravada = false;
        return;
    }
    // The flag is a signal between methods: AposExecutarGravacao clears it once the insert has
    // gone through. If it is still true after the base call, the save didn't complete and the form
    // stays open with the user's data.
    incluindoAgora = true;
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
    const bool gravou = incluindoAgora == false;
    incluindoAgora = false;
    if (gravou)
        voltaParaLista();
}

// Only inserts are handled here; a change uses the procedure filled by SetUpdate. The invoices are
// part of the new request, so both are written in the same transaction.
void TfrmCadDispensa::ExecutaGravacao(TOperacao op)
{
    if (op != TOperacao::i) {
        TfrmCad_SPMestreDetalhe::ExecutaGravacao(op);
        return;
    }
    NovaDispensa d;
    d.idContrato = idContrato;
    d.idMotivo = ui::CbbChaveEscolhida(cmbMotivo);
    d.dtAdesao = dataDoTexto(edtDtAdesao->text());
    d.dsObservacao = edtObservacao->text();
    d.dsObservacaoAuditoria = edtObservacaoAuditoria->text();
    d.idFuncionarioComissao = ui::CbbChaveEscolhida(cmbFuncionarioComissao);
    d.faturas = faturasMarcadas();
    // The automatic decision belongs to the save: the server lets the requester effect the request only in
    // the transaction that saved it. A failed decision (its own savepoint) leaves the request saved, open.
    decisaoAoGravar = dispensas::DecisaoAutomatica{};
    erroDaDecisao.clear();
    // The outer transaction covers the request and its decision. An error from InsereDispensa
    // leaves this method before the commit.
    db::Transaction tr(*db::mainConnection());
    ChaveID = InsereDispensa(d);
    try {
        db::Transaction decisao(*db::mainConnection());
        decisaoAoGravar = DecideNovaDispensa(*Local, ChaveID, edtObservacaoAuditoria->text(), flZeraCarenciaPreContrato);
        decisao.commit();
    } catch (const db::DbError &e) {
        // With the connection gone the outer transaction can't be committed either, so the error
        // must reach the caller instead of being noted as a failed decision.
        if (e.conexaoPerdida())
            throw;
        // The decision may already have been assigned when its commit fails. Resetting it keeps
        // AposExecutarGravacao from announcing a result that was undone.
        decisaoAoGravar = dispensas::DecisaoAutomatica{};
        erroDaDecisao = e.message();
    } catch (const std::exception &e) {
        decisaoAoGravar = dispensas::DecisaoAutomatica{};
        erroDaDecisao = QString::fromUtf8(e.what());
    }
    tr.commit();
}

// Runs after a save and reports what ExecutaGravacao left in decisaoAoGravar and erroDaDecisao.
// For a change there is nothing more to do than the base class does.
void TfrmCadDispensa::AposExecutarGravacao()
{
    TfrmCad_SPMestreDetalhe::AposExecutarGravacao();
    if (!incluindoAgora)
        return;
    incluindoAgora = false;
    // Set before the error is examined, because a failed decision doesn't undo the request or its
    // invoices.
    DispensaGravada = true;
    FaturasGravadas = true;
    if (!erroDaDecisao.isEmpty()) {
        Local->MSG_OK(QStringLiteral("ACONTECEU UM ERRO: \n") + erroDaDecisao, true);
        return;
    }
    const DecisaoAutomatica &d = decisaoAoGravar;
    // Still waiting for the audit: no message, and the form keeps its status.
    if (d.decisao == Decisao::Pendente)
        return;
    edtObservacaoAuditoria->setText(d.dsObservacaoAuditoria);
    if (d.decisao == Decisao::Efetuada) {
        mostraDecisao(StatusRealizada);
        Local->MSG_OK(QStringLiteral("Dispensa efetuada com sucesso!"));
        mostraResultadoEfeito(d.efeito);
    } else if (d.decisao == Decisao::Negada) {
        mostraDecisao(StatusNegada);
        Local->MSG_OK(QStringLiteral("Dispensa negada!"), true);
    }
}

// Brings the form in line with a decision already written; it stores nothing itself. The current
// user becomes the one who decided.
void TfrmCadDispensa::mostraDecisao(int status)
{
    idStatusDispensa = status;
    edtStatus->setText(db::Volte(QStringLiteral("select coalesce(nmStatusDispensa, dsStatusDispensa) as nm"
                                                "  from audStatusDispensa where idStatusDispensa = :s"),
                                 QStringLiteral("nm"), {{QStringLiteral("s"), status}}, QString())
                           .toString()
                           .trimmed());
    idUsuarioAprovouNegou = Local->idUsuario;
}

void TfrmCadDispensa::mostraResultadoEfeito(const ResultadoEfeito &r)
{
    // Three outcomes: no update was attempted and nothing is said, the update failed, or it
    // worked. The reminder about the Boletos only makes sense in the last case.
    if (!r.atualizouFaturas)
        return;
    if (!r.erroAtualizacao.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Não foi possível atualizar as faturas do contrato."), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Faturas atualizadas com sucesso!"));
    if (r.contratoGeraBoleto)
        Local->MSG_OK(QStringLiteral("Caso os valores tenham sido atualizados, lembre-se de atualizar os Boletos!"));
}

// ---------------------------------------------------------------- effect, denial, status, delete

void TfrmCadDispensa::btnEfetuarDispensaClick()
{
    const TOperacao op = GetOp();
    // A new request passes without this permission, since its save makes the automatic decision
    // that is open to the requester.
    if (op != TOperacao::i && !PodeEfetuarNegarDispensa) {
        Local->MSG_OK(QStringLiteral("Você não possui permissão para EFETUAR Dispensa!"), true);
        return;
    }
    if (op == TOperacao::i) {
        // A new request is effected through its save.
        tbtGravaClick();
        return;
    }
    // The two invoice tests query the stored request, not the marks on the screen, so marks that
    // haven't been saved don't count.
    if (!ExistemFaturas(ChaveID, 0)) {
        Local->MSG_OK(QStringLiteral("Esta dispensa não possui faturas! Não é possível efetuar a Dispensa."), true);
        return;
    }
    if (ExistemFaturasPagas(ChaveID)) {
        Local->MSG_OK(QStringLiteral("Esta dispensa possui fatura paga! Não é possível efetuar a Dispensa."), true);
        return;
    }
    // The variables page may never have been opened, so they are worked out now. If rows are
    // already there they are kept, because rebuilding would lose the manual approvals.
    if (lsvVariaveis->topLevelItemCount() == 0)
        MontaVariaveis();
    // Pending approval is tested before rejection because the user can settle it on the variables
    // page and try again.
    if (Variaveis.VariavelManualPendente()) {
        Local->MSG_OK(QStringLiteral("Esta dispensa possui variável de aprovação manual pendente! Efetue a aprovação manual da variável!"));
        return;
    }
    if (Variaveis.ExistemVariaveisNegadas()) {
        Local->MSG_OK(QStringLiteral("Esta dispensa possui variável reprovada!"), true);
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente EFETUAR a Dispensa?")) != mrYes)
        return;
    try {
        // The approvals given on the screen are handed over here. The form is updated only after
        // the call returns, so an error leaves the shown status as it was.
        const ResultadoEfeito r = RealizaDispensa(*Local, ChaveID, edtObservacaoAuditoria->text(), Variaveis.AprovadasManualmente(),
                                                  flZeraCarenciaPreContrato);
        mostraDecisao(StatusRealizada);
        Local->MSG_OK(QStringLiteral("Dispensa efetuada com sucesso!"));
        mostraResultadoEfeito(r);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ACONTECEU UM ERRO: \n") + QString::fromUtf8(e.what()), true);
        return;
    }
    // Clears the status filter before returning to the list; otherwise a filter on the old status
    // would hide the request just decided.
    ui::PosicionaCbb(cmbStatusPesquisa, 0);
    voltaParaLista();
}

void TfrmCadDispensa::btnNegarDispensaClick()
{
    const TOperacao op = GetOp();
    if (op == TOperacao::u && !PodeEfetuarNegarDispensa) {
        Local->MSG_OK(QStringLiteral("Você não possui permissão para NEGAR Dispensa!"));
        return;
    }
    // A realized request has already had its effect, so it can no longer be denied. The status
    // comes from the current row where there is one.
    if (statusDaLinhaAtual() == StatusRealizada) {
        Local->MSG_OK(QStringLiteral("Não é possível negar a Dispensa porque esta já foi REALIZADA."));
        return;
    }
    if (op == TOperacao::u && Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente NEGAR a Dispensa?")) != mrYes)
        return;
    // A request that was never saved has no key, so there is nothing to deny.
    if (ChaveID < 1)
        return;
    try {
        NegaDispensa(ChaveID, edtObservacaoAuditoria->text());
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("ACONTECEU UM ERRO: \n") + QString::fromUtf8(e.what()), true);
        return;
    }
    mostraDecisao(StatusNegada);
    Local->MSG_OK(QStringLiteral("Dispensa negada!"), true);
    ui::PosicionaCbb(cmbStatusPesquisa, 0);
    voltaParaLista();
}

void TfrmCadDispensa::AlterarStatusClick()
{
    if (!Local->TemPermissao(op::AlterarStatusDispensa)) {
        Local->MSG_OK(QStringLiteral("Usuário sem permissão para alterar Status da Dispensa."), true);
        return;
    }
    if (!QRY.active() || QRY.isEmpty())
        return;
    // The action can be used from the list, where ChaveID may still belong to another record.
    // Loading the current row makes the status go to the highlighted request.
    SetFields();
    TfrmEscolherStatusDispensa d(this);
    // When the ExecutaDialogo member is set it runs the dialog in place of exec() and must return
    // the same kind of result.
    const int r = ExecutaDialogo ? ExecutaDialogo(&d) : d.exec();
    if (r != QDialog::Accepted)
        return;
    const int novo = d.StatusEscolhido();
    try {
        AlteraStatus(ChaveID, novo);
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        return;
    }
    // Changed only after the database accepted the new status. The list is then reopened, since
    // the status affects both the filter and the order.
    idStatusDispensa = novo;
    edtStatus->setText(d.cmbStatus->currentText());
    AbreLista(false);
    MostraQuantidade();
    SetVisible();
    Local->MSG_OK(QStringLiteral("Status alterado com sucesso!"));
}

// Refuses a realized request before the base class starts its own deletion.
void TfrmCadDispensa::tbtExcluiClick()
{
    if (statusDaLinhaAtual() == StatusRealizada) {
        Local->MSG_OK(QStringLiteral("Não é possível excluir porque a dispensa já foi REALIZADA pela Auditoria."));
        return;
    }
    TfrmCad_SPMestreDetalhe::tbtExcluiClick();
}

// ---------------------------------------------------------------- attachments

void TfrmCadDispensa::MontaAnexos()
{
    // Each row keeps the attachment id on column 0 and the stored file name on column 1. The text
    // shown is a separate display name, so the later actions must use the stored one to find the
    // file.
    lsvAnexos->clear();
    if (ChaveID < 1)
        return;
    for (const AnexoDispensa &a : AnexosDaDispensa(ChaveID)) {
        auto *it = new QTreeWidgetItem(lsvAnexos);
        it->setText(0, a.nmExibido);
        it->setText(1, a.dsTamanho);
        it->setData(0, Qt::UserRole, a.idArquivoDispensa);
        it->setData(1, Qt::UserRole, a.nmArquivo);
    }
}

void TfrmCadDispensa::btnAnexarClick()
{
    if (processandoAnexo())
        return;
    // The EscolheArquivo member, when set, supplies the path instead of the file window. An empty
    // path means that the user gave up.
    const QString caminho = EscolheArquivo ? EscolheArquivo()
                                           : QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo da Dispensa"),
                                                                          QString(), QStringLiteral("Todos os arquivos (*.*)"));
    if (caminho.isEmpty())
        return;
    // While the flag is set, the methods that call processandoAnexo refuse to start. It has to be
    // cleared on every way out, which is why the errors are caught below instead of leaving the
    // method.
    ArquivoEmProcesso = true;
    btnAnexar->setText(QStringLiteral("Aguarde..."));
    btnAnexar->setEnabled(false);
    btnExcluirAnexo->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        AnexoDispensa a;
        // A false result is turned into an exception, so a refused upload and a thrown error end
        // in the same message.
        if (!AnexaArquivo(Local->Armazenamento(), ChaveID, caminho, a))
            throw std::runtime_error(("Não foi possível anexar o arquivo " + caminho).toStdString());
    } catch (...) {
        // Override cursors are stacked. The wait cursor is lifted while the message is open and
        // set again afterwards, so the single restore at the end stays balanced whether or not
        // there was an error.
        QApplication::restoreOverrideCursor();
        Local->MSG_OK(QStringLiteral("Falha ao anexar arquivos!"), true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ArquivoEmProcesso = false;
    // The list is read again from the database even after a failure, so it shows what is really
    // attached.
    MontaAnexos();
    btnAnexar->setText(QStringLiteral("Anexar"));
    btnAnexar->setEnabled(true);
    btnExcluirAnexo->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TfrmCadDispensa::btnExcluirAnexoClick()
{
    if (processandoAnexo())
        return;
    QTreeWidgetItem *it = lsvAnexos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Anexo que deseja excluir!"));
        lsvAnexos->setFocus();
        return;
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente excluir o anexo selecionado?")) != mrYes)
        return;
    ArquivoEmProcesso = true;
    btnExcluirAnexo->setText(QStringLiteral("Aguarde..."));
    btnAnexar->setEnabled(false);
    btnExcluirAnexo->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erro;
    try {
        // Only the id and the stored name are filled in, taken from the two columns of the row.
        AnexoDispensa a;
        a.idArquivoDispensa = it->data(0, Qt::UserRole).toInt();
        a.nmArquivo = it->data(1, Qt::UserRole).toString();
        // Deleting the item also takes it out of the tree, so no reload is needed. On failure the
        // row stays, as the attachment is still there.
        if (ExcluiAnexo(Local->Armazenamento(), a))
            delete it;
        else
            erro = QStringLiteral("Não foi possível excluir o arquivo do armazenamento.");
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    ArquivoEmProcesso = false;
    btnExcluirAnexo->setText(QStringLiteral("Excluir"));
    btnAnexar->setEnabled(true);
    btnExcluirAnexo->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // The message waits until the cursor and the buttons are back to normal.
    if (!erro.isEmpty())
        Local->MSG_OK(QStringLiteral("ERRO: ") + erro, true);
}

void TfrmCadDispensa::VisualizarClick()
{
    QTreeWidgetItem *it = lsvAnexos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o arquivo que deseja visualizar"));
        return;
    }
    // The selected attachment in the cloud viewer.
    auto *v = new TfrmVerArquivosNaNuvem();
    // The viewer can also include and delete files. Those buttons are hidden because attachments
    // must change through this screen, which keeps its own list of them.
    v->btnIncluirArquivo->hide();
    v->btnExcluirArquivo->hide();
    v->BucketName = Local->Armazenamento().AWS_S3_Bucket();
    v->Pasta = dispensas::PastaDispensas();
    v->Adiciona(it->text(0), it->data(1, Qt::UserRole).toString());
    // The MostraVisualizador member, when set, receives the viewer instead of it being shown here.
    if (MostraVisualizador)
        MostraVisualizador(v);
    else
        v->MostraCentralizado();
}

void TfrmCadDispensa::BaixaAnexo()
{
    QTreeWidgetItem *it = lsvAnexos->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o arquivo que deseja baixar"));
        return;
    }
    QString pasta;
    // The EscolhePasta member reports a cancelled choice by returning false; the standard window
    // does so with an empty path.
    if (EscolhePasta) {
        if (!EscolhePasta(pasta))
            return;
    } else {
        pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione uma pasta para baixar o arquivo:"));
        if (pasta.isEmpty())
            return;
    }
    // Both separators are accepted as an ending, so the name is joined with exactly one: "C:/tmp"
    // and "nota.pdf" give "C:/tmp/nota.pdf".
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    AnexoDispensa a;
    a.nmArquivo = it->data(1, Qt::UserRole).toString();
    // The file is fetched by its stored name but saved under the name shown in the list.
    const QString destino = pasta + it->text(0);
    // The lambda holds the local variables by reference, so it must run before this method
    // returns.
    BaixaComAviso([&] { return dispensas::BaixaAnexo(Local->Armazenamento(), a, destino); },
                  QStringLiteral("Não foi possível baixar o arquivo."));
}
