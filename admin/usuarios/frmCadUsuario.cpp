/*
 * Shows and edits user records: a main page with the record's fields, seven pages of checkable
 * access lists and a discount page. Tab n shows Paginas[n - 1], and several tables rely on that
 * order. Saving starts in tbtGravaClick, which validates, asks for branches on an include and
 * fills m_pendente and m_filiais; the base class's save then writes them through SetInsert or
 * SetUpdate. The access pages and the discount do not wait for that save: their buttons write at
 * once through AcessosUsuario for the user in ChaveID.
 */
#include "admin/usuarios/frmCadUsuario.h"
#include "core/ui/DataEdt.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/Operacoes.h"
#include "admin/grupos/ListaMarcavel.h"
#include "admin/usuarios/frmIncluirFilialUsuario.h"
#include "core/ListaCadastro.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FloatEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/DbError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmCadUsuario);

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The name given here is also what Valida returns in campo, by which tbtGravaClick finds the
// control to focus.
QLineEdit *editData(QWidget *pai, const QString &nome)
{
    auto *e = new TDataEdt(pai);
    e->setObjectName(nome);
    return e;
}

// Texts of the remove step of each list page: nothing checked, and the confirmation.
struct TextosRemocao {
    const char *nadaMarcado;
    const char *confirma;
};
// Indexed by page - 1, so the rows must follow the order of the tabs: page 4, the item types, uses
// row 3. Page 8 has no row because it has no remove button.
const TextosRemocao kRemocao[] = {
    {"Marque na lista as filiais a serem removidas.", "Deseja realmente remover as filiais selecionadas?"},
    {"Marque na lista os grupos a serem removidos.", "Deseja realmente remover os grupos selecionados?"},
    {"Marque na lista os locais a serem removidos.", "Deseja realmente remover os locais selecionados?"},
    {"Marque na lista os Tipos de Item a serem removidos.", "Deseja realmente remover os Tipos de Item selecionados?"},
    {"Marque na lista os tipos de movimento a serem removidos.",
     "Deseja realmente remover os tipos de movimento selecionados?"},
    {"Marque na lista as empresas a serem removidas.", "Deseja realmente remover as empresas selecionados?"},
    {"Marque na lista as rúbricas a serem removidas.", "Deseja realmente remover as rúbricas selecionados?"}};

// Caption, prompt and columns of the chooser of the pages that add through it.
struct Escolha {
    const char *titulo;
    const char *prompt;
    QStringList colunas;
    QList<int> larguras;
};
// The column titles must match, in number and order, the text columns that SqlCandidatos selects
// after the key: two for groups and companies, one for the other three. Branches and stock
// locations fall to the empty default because Adicionar opens a dialog of its own for them.
Escolha escolhaDaPagina(AcessosUsuario::Lista l)
{
    switch (l) {
    case AcessosUsuario::Grupos:
        return {"Grupos de Seguraça", "Selecione os grupos para incluir", {"Vevev", "Descrição"}, {300, 200}};
    case AcessosUsuario::TiposItem:
        return {"Tipos de Itens", "Selecione os tipos de itens para incluir", {"Tipo de Item"}, {500}};
    case AcessosUsuario::TiposMovimento:
        return {"Tipos de Movimento", "Selecione os Tipos de Movimento para incluir", {"Tipo de Movimento"}, {500}};
    case AcessosUsuario::Empresas:
        return {"Empresas", "Selecione as empresas para incluir", {"Razão Social", "Nome Fantasia"}, {300, 200}};
    case AcessosUsuario::Rubricas:
        return {"Rúbrica", "Selecione as rúbricas para incluir", {"Rública"}, {500}};
    default:
        return {"", "", {}, {}};
    }
}

} // namespace

// Builds the pages in tab order: page 0 comes with the base class, criaPagina appends 1 to 7 and
// the discount page becomes 8. The buttons of a list page carry its tab number and find the page
// again as Paginas[pagina - 1], so a page inserted in between needs the tables and the literal
// page numbers 3 and 8 changed too.
TfrmCadUsuario::TfrmCadUsuario(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setObjectName(QStringLiteral("frmCadUsuario"));
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmPessoa"), QStringLiteral("Nome"), 250);
    AdicionaColunaGrade(QStringLiteral("nmlogin"), QStringLiteral("Login"), 110);
    AdicionaColunaGrade(QStringLiteral("dtVencimentoSenha"), QStringLiteral("Vencimento Senha"), 110, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("dtInativo"), QStringLiteral("Inativo Desde"), 80, TDateColumn);
    DefineTabela(QStringLiteral("segUsuario"), QStringLiteral("idPessoa"));
    // The form carries no code of its own; the toolbar has codes of its own.
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Login"), QStringLiteral("Conta do Talvex"),
                              QStringLiteral("Filial")});
    resize(900, 600);

    pgcDados->setTabText(0, QStringLiteral("Principal"));
    auto *f = new QFormLayout(tbsPrincipal);
    EdtNmPessoa = new QLineEdit(tbsPrincipal);
    EdtNmPessoa->setObjectName(QStringLiteral("EdtNmPessoa"));
    EdtNmPessoa->setReadOnly(true);
    BtnPessoa = new QToolButton(tbsPrincipal);
    BtnPessoa->setObjectName(QStringLiteral("BtnPessoa"));
    BtnPessoa->setText(QStringLiteral("..."));
    auto *hp = new QHBoxLayout;
    hp->addWidget(EdtNmPessoa, 1);
    hp->addWidget(BtnPessoa);
    EdtNmLogin = new QLineEdit(tbsPrincipal);
    EdtNmLogin->setObjectName(QStringLiteral("EdtNmLogin"));
    EdtNmLogin->setMaxLength(100);
    EdtDsSenha = new QLineEdit(tbsPrincipal);
    EdtDsSenha->setObjectName(QStringLiteral("EdtDsSenha"));
    EdtDsSenha->setEchoMode(QLineEdit::Password);
    cbbFuncionario = new QComboBox(tbsPrincipal);
    cbbFuncionario->setObjectName(QStringLiteral("cbbFuncionario"));
    EdtDtInativo = editData(tbsPrincipal, QStringLiteral("EdtDtInativo"));
    EdtDtVencimentoSenha = editData(tbsPrincipal, QStringLiteral("EdtDtVencimentoSenha"));
    auto chk = [this](const char *nome, const char *texto) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), tbsPrincipal);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkBaixaFora = chk("chkBaixaFora", "Baixa de várias Filiais diferentes");
    chkLoginTodasFiliais = chk("chkLoginTodasFiliais", "Faz login em todas as Filiais");
    chkResponsavel = chk("chkResponsavel", "Responsável por Patrimônio");
    chkPagamento = chk("chkPagamento", "Usuário Destinado a Pagamentos");
    chkNaoCancelaBoleto = chk("chkNaoCancelaBoleto", "CORBAN - Não cancela boletos");
    chkNaoCancelaBoleto->setToolTip(QStringLiteral("Quando o usuário baixar faturas, não cancela boleto."));
    chkBurlaHorario = chk("chkBurlaHorario", "Libera Horário Expediente(mesmo tendo)");
    chkBurlaHorario->setToolTip(QStringLiteral(
        "Se Marcado o Usuário mesmo tendo horário definido ficará sem limite de horário de expediente"));
    edtDtUltimoAcesso = new QLineEdit(tbsPrincipal);
    edtDtUltimoAcesso->setObjectName(QStringLiteral("edtDtUltimoAcesso"));
    edtDtUltimoAcesso->setReadOnly(true);
    edtDtUltimaTentativa = new QLineEdit(tbsPrincipal);
    edtDtUltimaTentativa->setObjectName(QStringLiteral("edtDtUltimaTentativa"));
    edtDtUltimaTentativa->setReadOnly(true);
    f->addRow(QStringLiteral("Nome"), hp);
    f->addRow(QStringLiteral("Login"), EdtNmLogin);
    f->addRow(QStringLiteral("Senha"), EdtDsSenha);
    f->addRow(QStringLiteral("Funcionário"), cbbFuncionario);
    f->addRow(QStringLiteral("Inativo Desde"), EdtDtInativo);
    f->addRow(QStringLiteral("Vencimento da Senha"), EdtDtVencimentoSenha);
    for (QCheckBox *c : {chkBaixaFora, chkLoginTodasFiliais, chkResponsavel, chkPagamento, chkNaoCancelaBoleto,
                         chkBurlaHorario})
        f->addRow(QString(), c);
    f->addRow(QStringLiteral("Último Acesso com sucesso"), edtDtUltimoAcesso);
    f->addRow(QStringLiteral("Última Tentativa"), edtDtUltimaTentativa);
    connect(BtnPessoa, &QToolButton::clicked, this, [this] { BtnPessoaClick(); });
    // textEdited fires for typing, not for setText, so rewriting the text here does not call the
    // handler again. setText moves the cursor to the end; without putting it back, typing in the
    // middle of the login would throw the cursor behind the last letter.
    connect(EdtNmLogin, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = EdtNmLogin->cursorPosition();
        EdtNmLogin->setText(t.toUpper());
        EdtNmLogin->setCursorPosition(pos);
    });
    connect(EdtDtVencimentoSenha, &QLineEdit::editingFinished, this, [this] { EdtDtVencimentoSenhaExit(); });

    Paginas[0] = criaPagina(AcessosUsuario::Filiais, QStringLiteral("tbsFiliais"), QStringLiteral("Filiais"),
                            QStringLiteral("Filiais do usuário"), {"Filial", "Filial Administrativa"}, {250, 250},
                            QStringLiteral("&Marcar / Desmarcar todos"), op::IncluirVinculoFilial, op::RemoverVinculoFilial);
    Paginas[1] = criaPagina(AcessosUsuario::Grupos, QStringLiteral("tbsGruposUsuario"), QStringLiteral("Grupos"),
                            QStringLiteral("Grupos que o usuário faz parte"), {"Vevev", "Descrição do Vevev"},
                            {250, 350}, QStringLiteral("&Marcar / Desmarcar todos"), op::IncluirGrupoUsuario, op::RemoverGrupoUsuario);
    Paginas[2] = criaPagina(AcessosUsuario::Locais, QStringLiteral("TbsLocaisEstoque"),
                            QStringLiteral("Locais (Estoque)"),
                            QStringLiteral("Locais de estoque que o usuário pode controlar"), {"Filial", "Local"},
                            {250, 300}, QStringLiteral("&Marcar / Desmarcar todos"), op::IncluirLocalUsuario, op::RemoverLocalUsuario);
    Paginas[3] = criaPagina(AcessosUsuario::TiposItem, QStringLiteral("tbsTipoItem"),
                            QStringLiteral("Tipos de Itens (Estoque)"),
                            QStringLiteral("Tipos de Itens do estoque que o usuário pode controlar:"),
                            {"Tipo de Item"}, {500}, QStringLiteral("&Marcar / Desmarcar todos"), op::IncluirTipoItemUsuario, op::RemoverTipoItemUsuario);
    Paginas[4] = criaPagina(AcessosUsuario::TiposMovimento, QStringLiteral("tbsVisibilidadeTipoMovimento"),
                            QStringLiteral("Tipo de Movim. (Estoque)"), QStringLiteral("Tipos de Movimento"),
                            {"Tipo de Movimento"}, {500}, QStringLiteral("&Marcar / Desmarcar todos"), op::IncluirTipoMovimentoUsuario,
                            op::RemoverTipoMovimentoUsuario);
    Paginas[5] = criaPagina(AcessosUsuario::Empresas, QStringLiteral("tbsEmpresas"),
                            QStringLiteral("Visibilidade por Empresa"),
                            QStringLiteral("Empresas que o usuário possui visibilidade:"),
                            {"Nome Fantasia / Razão Social"}, {500}, QStringLiteral("&Marcar / Desmarcar todas"),
                            op::IncluirEmpresaUsuario, op::RemoverEmpresaUsuario);
    Paginas[6] = criaPagina(AcessosUsuario::Rubricas, QStringLiteral("tbsVisibilidadeRubricas"),
                            QStringLiteral("Visibilidade de Rúbricas"),
                            QStringLiteral("Rúbricas que o usuário possui visibilidade:"), {"Rúbricas"}, {500},
                            QStringLiteral("&Marcar / Desmarcar todos"), op::IncluirRubricaUsuario, op::RemoverRubricaUsuario);
    // Row i names the controls of Paginas[i]: the list, the check-all box and the suffix shared by
    // its two buttons, so row 2 gives btnAdicionarLocal and btnRemoverLocal.
    static const char *const nomes[][3] = {
        {"lsvFiliais", "ChbMarcarDesmarcarFiliais", "Filial"},
        {"lsvGrupos", "ChbMarcaDesmarcaTodosGrupos", "Vevev"},
        {"lsvLocais", "ChbMarcaDesmarcaTodosLocais", "Local"},
        {"lsvTipoItem", "chbMarcaDesmarcaTodosTipos", "TipoItem"},
        {"lsvTipoMovimento", "chbMarcaDesmarcaTiposMovimentos", "TipoMovimento"},
        {"lsvVisibilidadeEmpresa", "chbMarcarDesmarcarEmpresas", "VisibilidadeEmpresa"},
        {"lsvRubricas", "ChbMarcarDesmarcarRubricas", "Rubrica"}};
    for (int i = 0; i < 7; ++i) {
        Paginas[i].lsv->setObjectName(QString::fromLatin1(nomes[i][0]));
        Paginas[i].chbTodos->setObjectName(QString::fromLatin1(nomes[i][1]));
        Paginas[i].btnAdicionar->setObjectName(QStringLiteral("btnAdicionar") + QString::fromLatin1(nomes[i][2]));
        Paginas[i].btnRemover->setObjectName(QStringLiteral("btnRemover") + QString::fromLatin1(nomes[i][2]));
    }
    chkSomenteTombamento = new QCheckBox(QStringLiteral("Exibe Somente Tombamento"), Paginas[2].tbs);
    chkSomenteTombamento->setObjectName(QStringLiteral("chkSomenteTombamento"));
    // Position 1 puts the box between the page's label at 0 and its list. The cast holds because
    // criaPagina gives the page a QVBoxLayout.
    static_cast<QVBoxLayout *>(Paginas[2].tbs->layout())->insertWidget(1, chkSomenteTombamento);
    // 3 is the tab of the stock locations, kept in Paginas[2]; its rows are read again with the
    // filter's new state.
    connect(chkSomenteTombamento, &QCheckBox::clicked, this, [this] { MontaPagina(3); });

    tbsFloricultura = new QWidget;
    tbsFloricultura->setObjectName(QStringLiteral("tbsFloricultura"));
    auto *vd = new QVBoxLayout(tbsFloricultura);
    vd->addWidget(new QLabel(QStringLiteral("Percentual máximo que o usuário pode aplicar a uma venda:")));
    vd->addWidget(new QLabel(QStringLiteral("FLORICULTURA")));
    auto *hd = new QHBoxLayout;
    edtVLMaximoPercentual = new TFloatEdt(tbsFloricultura);
    edtVLMaximoPercentual->setObjectName(QStringLiteral("edtVLMaximoPercentual"));
    edtVLMaximoPercentual->setValor(0);
    btnAplicar = new QPushButton(QStringLiteral("Aplicar"), tbsFloricultura);
    btnAplicar->setObjectName(QStringLiteral("btnAplicar"));
    SetTag(btnAplicar, op::PercentualFloriculturaUsuario);
    hd->addWidget(edtVLMaximoPercentual);
    hd->addWidget(btnAplicar);
    hd->addStretch(1);
    vd->addLayout(hd);
    vd->addStretch(1);
    pgcDados->addTab(tbsFloricultura, QStringLiteral("Descontos"));
    connect(btnAplicar, &QPushButton::clicked, this, [this] { btnAplicarClick(); });
    // Connected after the last addTab, so adding the tabs cannot trigger it. From then on each
    // change of tab reads the chosen page afresh.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this](int p) { MontaPagina(p); });

    // The record is written by the user logic, inside the base's save transaction.
    BaseExecutaProcs = false;
    // Deleting still runs a procedure set up here: SetDelete fills idPessoa and executes it.
    // Insert and update need no such setup, since Grava calls their procedures.
    SPD.setProcName(QStringLiteral("SPDsegUsuario"));
    SPD.addParam(QStringLiteral("idPessoa")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

// Creates one list page and appends it to pgcDados. colunas and larguras describe the text columns
// that Itens returns for lista, in the same order. The two codes go to the add and remove buttons.
TfrmCadUsuario::PaginaAcesso TfrmCadUsuario::criaPagina(AcessosUsuario::Lista lista, const QString &nome,
                                                        const QString &titulo, const QString &rotulo,
                                                        const QStringList &colunas, const QList<int> &larguras,
                                                        const QString &textoTodos, int codAdicionar, int codRemover)
{
    PaginaAcesso p;
    p.lista = lista;
    p.tbs = new QWidget;
    p.tbs->setObjectName(nome);
    auto *v = new QVBoxLayout(p.tbs);
    v->addWidget(new QLabel(rotulo, p.tbs));
    p.lsv = new TListaMarcavel(colunas, larguras, Local->CorSistema, p.tbs);
    v->addWidget(p.lsv, 1);
    auto *h = new TLinhaDeBotoes(p.tbs, {});
    p.chbTodos = new QCheckBox(textoTodos, p.tbs);
    h->addWidget(p.chbTodos);
    h->addStretch(1);
    p.btnAdicionar = h->Adiciona({QString(), QStringLiteral("Adicionar"), codAdicionar});
    p.btnRemover = h->Adiciona({QString(), QStringLiteral("Remover"), codRemover});
    v->addLayout(h);
    const int pagina = pgcDados->addTab(p.tbs, titulo);
    TListaMarcavel *lsv = p.lsv;
    // The lambdas hold the list pointer and the tab number by value: p is a local struct that is
    // returned by value, so a reference to it would dangle.
    connect(p.chbTodos, &QCheckBox::clicked, this, [lsv](bool on) { lsv->MarcaTodos(on); });
    connect(p.btnAdicionar, &QPushButton::clicked, this, [this, pagina] { Adicionar(pagina); });
    connect(p.btnRemover, &QPushButton::clicked, this, [this, pagina] { Remover(pagina); });
    return p;
}

void TfrmCadUsuario::FormShow()
{
    TfrmCad_SPMestreDetalhe::FormShow();
    BtnPessoa->setEnabled(false);
}

void TfrmCadUsuario::FormClose(TCloseAction &Action)
{
    TfrmCad_SPMestreDetalhe::FormClose(Action);
    // Runs at each close whether or not the record was saved, as the access pages write outside
    // that save.
    ReaplicaPermissoesDoUsuario(*Local);
}

// SetFields reads its values from this result, so a column dropped here must go there too. The
// attempt selected is the later of the user's own dtTentativaLogin and his newest failure in
// segFalhaLogin. The branch comes through a left join, so a user without idFilial still appears.
void TfrmCadUsuario::MontaQry(bool PreencherCampos)
{
    QRY.clearParams();
    QRY.setSQL(QStringLiteral(
        " Select U.idPessoa, F.idFilialAdministrativa, U.idFilial, U.idVevevComissao, P.nmPessoa, U.dtInativo,"
        "        U.dtVencimentoSenha, U.nmLogin, S.flSenhaGravada, U.flBaixaVariasFiliais, U.flLoginTodasFiliais,"
        "        U.flResponsavelPatrimonio, U.flPagamento, U.flNaoCancelaBoleto, U.flBurlaLimiteHorarioExpediente,"
        "        U.idDepartamento, U.dtUltimoAcesso,"
        "        greatest(U.dtTentativaLogin, (select max(FL.dtFalha) from segFalhaLogin FL where FL.idPessoa = U.idPessoa))"
        "          as dtTentativaLogin, U.idFuncionarioDorvik, P.cdCPF"
        " From segUsuario U join vwPessoa P on P.idPessoa = U.idPessoa"
        " join vwUsuarioSenhaGravada S on S.idPessoa = U.idPessoa"
        " left join tbgFilial F on F.idFilial = U.idFilial"
        " Where 1 = 1"));
    // One entry per choice of cmbLocalizaPor, in the order the constructor adds them; Login and
    // Conta do Talvex both search nmLogin. qBound turns the index -1 of an empty selection into 0,
    // the name, and keeps larger ones within the four entries.
    static const char *const colunas[] = {"P.nmPessoa", "U.nmLogin", "U.nmLogin", "F.nmFilial"};
    ui::CompletaListaCadastro(*this, PreencherCampos, QStringLiteral("U.idPessoa"),
                              QLatin1String(colunas[qBound(0, cmbLocalizaPor->currentIndex(), 3)]),
                              QStringLiteral("P.nmPessoa"), 30);
}

void TfrmCadUsuario::RetornaDados() { MontaFuncionario(); }

// Refills the box and selects by the field idFuncionarioDorvik, not by what the box showed before,
// so that field must be set first. Entry 0 means none and carries the data 0, which Grava sends as
// null. A stored employee missing from the list makes findData return -1 and also ends at entry 0.
void TfrmCadUsuario::MontaFuncionario()
{
    cbbFuncionario->clear();
    cbbFuncionario->addItem(QStringLiteral(" -- NÃO INFORMADO --"), 0);
    auto q = Local->NovaQuery(QStringLiteral("select idFuncionario, nmFuncionario from dbFolha.folFuncionario"
                                             " order by nmFuncionario"));
    for (q->first(); !q->eof(); q->next())
        cbbFuncionario->addItem(q->field(1).asString().trimmed(), q->field(0).asInteger());
    const int i = idFuncionarioDorvik > 0 ? cbbFuncionario->findData(idFuncionarioDorvik) : 0;
    cbbFuncionario->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmCadUsuario::tbtIncluiClick()
{
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The base may return without having started an include; the fields of the record shown must
    // then stay as they are.
    if (GetOp() != TOperacao::i)
        return;
    // ChaveID 0 keeps MontaPagina from reading lists until a person is chosen, and flSenhaGravada
    // false makes the typed password count as new. idFuncionarioDorvik must be cleared before
    // MontaFuncionario, which would otherwise select the previous user's employee.
    ChaveID = 0;
    flSenhaGravada = false;
    idFilial = 0;
    idFuncionarioDorvik = 0;
    cdCPF.clear();
    MontaFuncionario();
    BtnPessoa->setEnabled(true);
    EdtDtVencimentoSenha->setText(Local->DataServidor().date().toString(kFormatoData));
}

void TfrmCadUsuario::tbtAlteraClick()
{
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    Login = EdtNmLogin->text();
    // The person window opens on the user's own person (his data can be corrected there).
    BtnPessoa->setEnabled(GetOp() == TOperacao::u);
}

// Applies the 12-month limit as soon as the field is left; Valida applies it again at saving, so a
// date that gets past this point is still cut. An include is skipped because its expiry is fixed
// to today.
void TfrmCadUsuario::EdtDtVencimentoSenhaExit()
{
    if (GetOp() != TOperacao::u)
        return;
    QString texto = EdtDtVencimentoSenha->text();
    if (UsuarioCadastro::AjustaVencimento(texto, Local->DataServidor().date())) {
        Local->MSG_OK(QString::fromUtf8(UsuarioCadastro::MsgAjusteVencimento));
        EdtDtVencimentoSenha->setText(texto);
    }
}

// Copies the controls as typed, without checks: dates stay text, and the login is trimmed and
// upper-cased later by Valida. The key, idFilial and cdCPF have no editable control on the page
// and come from the form's own fields.
DadosUsuario TfrmCadUsuario::dadosDaTela() const
{
    DadosUsuario d;
    d.idPessoa = ChaveID;
    d.nmLogin = EdtNmLogin->text();
    d.senhaDigitada = EdtDsSenha->text();
    // During an include the flag left by a record shown before must not count, or the placeholder
    // could pass for an unchanged password.
    d.flSenhaGravada = GetOp() != TOperacao::i && flSenhaGravada;
    d.dtInativo = EdtDtInativo->text();
    d.dtVencimentoSenha = EdtDtVencimentoSenha->text();
    d.idFilial = idFilial;
    d.idFuncionarioDorvik = cbbFuncionario->currentData().toInt();
    d.cdCPF = cdCPF;
    d.flBaixaVariasFiliais = chkBaixaFora->isChecked();
    d.flLoginTodasFiliais = chkLoginTodasFiliais->isChecked();
    d.flResponsavelPatrimonio = chkResponsavel->isChecked();
    d.flPagamento = chkPagamento->isChecked();
    d.flNaoCancelaBoleto = chkNaoCancelaBoleto->isChecked();
    d.flBurlaLimiteHorarioExpediente = chkBurlaHorario->isChecked();
    return d;
}

// Validation and the choice of branches come before the base's save, so an error or a cancelled
// chooser returns with the record unwritten and the typed data still on screen.
void TfrmCadUsuario::tbtGravaClick()
{
    const TOperacao op = GetOp();
    if (op != TOperacao::i && op != TOperacao::u) {
        TfrmCad_SPMestreDetalhe::tbtGravaClick();
        return;
    }
    const auto modo = op == TOperacao::i ? UsuarioCadastro::Inclusao : UsuarioCadastro::Alteracao;
    DadosUsuario d = dadosDaTela();
    UsuarioCadastro cad;
    UsuarioCadastro::Resultado r;
    // Valida queries the database, so a failure there is shown as a message instead of leaving the
    // click handler as an exception.
    try {
        r = cad.Valida(*Local, modo, d);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar: \r\r") + QString::fromUtf8(e.what()), true);
        return;
    }
    // Put back even when the check failed, because Valida upper-cases the login and may set or
    // shorten the expiry in d; the screen then shows the values that were judged.
    EdtNmLogin->setText(d.nmLogin);
    EdtDtVencimentoSenha->setText(d.dtVencimentoSenha);
    if (!r.ok) {
        Local->MSG_OK(r.mensagem, true);
        // The first page must be in front before the focus is set, since the fields that campo
        // names are on it.
        pgcDados->setCurrentIndex(0);
        if (QWidget *w = findChild<QWidget *>(r.campo))
            w->setFocus();
        return;
    }
    for (const QString &aviso : r.avisos)
        Local->MSG_OK(aviso);
    // Drops the branches of an earlier include. An update passes the list on empty, and Grava does
    // not use it in that mode.
    m_filiais.clear();
    if (modo == UsuarioCadastro::Inclusao) {
        QList<QPair<QString, int>> escolhidas;
        const bool ok = Local->EscolherItensDoListView(
            QStringLiteral("Filiais do Usuário"), QStringLiteral("Selecione as filiais para incluir"),
            {QStringLiteral("Filial"), QStringLiteral("Filial Administrativa")}, {250, 250},
            QStringLiteral("select F.idFilial, F.nmFilial, FA.nmFilialAdministrativa from tbgFilial F"
                           " left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
                           " order by F.nmFilial, FA.nmFilialAdministrativa"),
            escolhidas, true);
        if (!ok || escolhidas.isEmpty()) {
            // Called for its message only: on an include without branches Grava returns before it
            // touches the database.
            Local->MSG_OK(cad.Grava(modo, d, {}).mensagem, true);
            return;
        }
        // The order of the choice matters: the first key becomes the user's own idFilial in Grava.
        for (const auto &e : escolhidas)
            m_filiais << e.second;
    }
    // SetInsert, SetUpdate and SetKey take the record from m_pendente, so it must be filled before
    // the base's save runs.
    m_pendente = d;
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// A result that is not ok becomes an exception, so that it ends the base's save in the same way as
// a refused procedure. The form's fields change only after Grava has returned; after a throw they
// keep their former values.
void TfrmCadUsuario::gravaPendente(UsuarioCadastro::Modo modo)
{
    UsuarioCadastro cad;
    const UsuarioCadastro::Resultado r = cad.Grava(modo, m_pendente, m_filiais);
    if (!r.ok)
        throw db::DbError(r.mensagem);
    flSenhaGravada = m_pendente.flSenhaGravada;
    idFilial = m_pendente.idFilial;
}

void TfrmCadUsuario::SetInsert() { gravaPendente(UsuarioCadastro::Inclusao); }
void TfrmCadUsuario::SetUpdate() { gravaPendente(UsuarioCadastro::Alteracao); }

void TfrmCadUsuario::SetDelete()
{
    SPD.setParam(QStringLiteral("idPessoa"), ChaveID);
    SPD.execProc();
}

// A user's key is the id of his person, known before the insert, so nothing has to be read back
// from the procedure.
void TfrmCadUsuario::SetKey() { ChaveID = m_pendente.idPessoa; }

void TfrmCadUsuario::SetFields()
{
    if (QRY.isEmpty())
        return;
    auto campo = [this](const char *n) { return QRY.fieldByName(QString::fromLatin1(n)); };
    ChaveID = campo("idPessoa").asInteger();
    EdtNmPessoa->setText(campo("nmPessoa").asString().trimmed());
    EdtNmLogin->setText(campo("nmLogin").asString().trimmed());
    chkBaixaFora->setChecked(campo("flBaixaVariasFiliais").asBoolean());
    // This flag is read as an integer, unlike the other check boxes; Grava likewise writes it as 1
    // or 0.
    chkLoginTodasFiliais->setChecked(campo("flLoginTodasFiliais").asInteger() != 0);
    chkResponsavel->setChecked(campo("flResponsavelPatrimonio").asBoolean());
    chkPagamento->setChecked(campo("flPagamento").asBoolean());
    chkNaoCancelaBoleto->setChecked(campo("flNaoCancelaBoleto").asBoolean());
    chkBurlaHorario->setChecked(campo("flBurlaLimiteHorarioExpediente").asBoolean());
    EdtDtInativo->setText(campo("dtInativo").isNull() ? QString() : campo("dtInativo").asDate().toString(kFormatoData));
    EdtDtVencimentoSenha->setText(campo("dtVencimentoSenha").isNull()
                                      ? QString()
                                      : campo("dtVencimentoSenha").asDate().toString(kFormatoData));
    idFilial = campo("idFilial").asInteger();
    idFuncionarioDorvik = campo("idFuncionarioDorvik").asInteger();
    cdCPF = campo("cdCPF").asString();
    flSenhaGravada = campo("flSenhaGravada").asBoolean();
    // A stand-in for the unchanged password: the program never reads the digest.
    EdtDsSenha->setText(flSenhaGravada ? UsuarioCadastro::Placeholder() : QString());
    const QString fmt = QStringLiteral("dd/MM/yyyy hh:mm");
    edtDtUltimoAcesso->setText(campo("dtUltimoAcesso").isNull() ? QString()
                                                                : campo("dtUltimoAcesso").asDateTime().toString(fmt));
    edtDtUltimaTentativa->setText(campo("dtTentativaLogin").isNull()
                                      ? QString()
                                      : campo("dtTentativaLogin").asDateTime().toString(fmt));
    // Comes after the fields are read, because MontaFuncionario selects by the idFuncionarioDorvik
    // set above.
    RetornaDados();
}

void TfrmCadUsuario::Foco()
{
    EdtNmPessoa->setFocus();
    EdtNmPessoa->selectAll();
}

// Opens one person window at a time; its answer arrives later, in PessoaFechada. m_pessoa marks
// the window as open, and a second click only brings it to the front.
void TfrmCadUsuario::BtnPessoaClick()
{
    const TOperacao op = GetOp();
    if (op != TOperacao::i && op != TOperacao::u)
        return;
    if (m_pessoa) {
        m_pessoa->raise();
        m_pessoa->activateWindow();
        return;
    }
    // The natural-person window in user-registration mode: a person is found or registered there, and
    // its save, OK or double-click confirms him and closes it.
    auto *frm = qobject_cast<TfrmCad_SP *>(Telas::cria(QStringLiteral("TfrmCadPessoaFisica")));
    if (!frm) {
        Local->MSG_OK(QStringLiteral("A tela de pessoas físicas não está disponível nesta versão."), true);
        return;
    }
    frm->setProperty("flCadastroUsuario", true);
    // On an update the window is given the user's own person to start from; key and property must
    // be set before MostraFormSP shows it.
    if (op == TOperacao::u) {
        frm->ChaveID = ChaveID;
        frm->setProperty("LocalizaID", true);
    }
    m_pessoa = frm;
    connect(frm, SIGNAL(Fechada()), this, SLOT(PessoaFechada()));
    const QPoint p = mapToGlobal(QPoint(25, 25));
    Local->MostraFormSP(frm, false, Consulta, p.x(), p.y());
}

void TfrmCadUsuario::PessoaFechada()
{
    TfrmCad_SP *frm = m_pessoa;
    // Cleared before the returns below, so that the button can open a new window whatever the
    // outcome of this one.
    m_pessoa = nullptr;
    // Closed without confirming a person (Cancela, the close box): nothing changes.
    if (!frm || frm->result() != mrOk)
        return;
    // Read again because the edit may have ended while the person window was open; its answer must
    // not change a record that is only being shown.
    const TOperacao op = GetOp();
    if (op != TOperacao::i && op != TOperacao::u)
        return;
    // A saved user's record is keyed by his person: another person cannot take his place.
    if (op == TOperacao::u && frm->ChaveID != ChaveID) {
        Local->MSG_OK(QStringLiteral("A pessoa de um usuário já cadastrado não pode ser trocada."), true);
        return;
    }
    // On an include this gives the record its key; Valida refuses a new user as long as it is 0.
    ChaveID = frm->ChaveID;
    EdtNmPessoa->setText(frm->property("nmPessoa").toString().trimmed());
    cdCPF = frm->property("CPF").toString();
    RetornaDados();
}

// Page 0 has no list, and without a user there is nothing to read. The rows are replaced as a
// whole, so checks made by hand are lost, and the new rows start checked when the page's check-all
// box is on.
void TfrmCadUsuario::MontaPagina(int pagina)
{
    if (pagina <= 0 || ChaveID <= 0)
        return;
    AcessosUsuario acessos(ChaveID);
    // Page 8 is the discount page and has no list, so it must leave before Paginas is indexed,
    // where pages 1 to 7 use entries 0 to 6.
    if (pagina == 8) {
        edtVLMaximoPercentual->setValor(QRY.isEmpty() ? 0.0 : acessos.LeDesconto());
        return;
    }
    PaginaAcesso &p = Paginas[pagina - 1];
    p.lsv->clear();
    for (const ItemAcesso &it : acessos.Itens(p.lista, p.lista == AcessosUsuario::Locais && chkSomenteTombamento->isChecked()))
        p.lsv->Adiciona(it.chave, it.colunas, p.chbTodos->isChecked());
}

void TfrmCadUsuario::Adicionar(int pagina)
{
    PaginaAcesso &p = Paginas[pagina - 1];
    AcessosUsuario acessos(ChaveID);
    QList<int> chaves;
    // Only these two lists have the region and administrative-branch filters in SqlCandidatos, so
    // they get their own dialog. The others go through the general chooser with the candidates'
    // SELECT and its bound values.
    if (p.lista == AcessosUsuario::Filiais || p.lista == AcessosUsuario::Locais) {
        TfrmIncluirFilialUsuario dlg(this);
        dlg.idUsuario = ChaveID;
        dlg.idTipoInclusao = p.lista == AcessosUsuario::Locais ? 1 : 0;
        if (dlg.idTipoInclusao == 1)
            dlg.setWindowTitle(QStringLiteral("Incluir Local Estoque Usuário"));
        if (dlg.exec() != mrOk)
            return;
        chaves = dlg.Marcados();
    } else {
        const Escolha e = escolhaDaPagina(p.lista);
        QVariantMap params;
        const QString sql = acessos.SqlCandidatos(p.lista, params);
        QList<QPair<QString, int>> escolhidos;
        if (!Local->EscolherItensDoListView(QString::fromUtf8(e.titulo), QString::fromUtf8(e.prompt), e.colunas,
                                            e.larguras, sql, escolhidos, true, params))
            return;
        for (const auto &x : escolhidos)
            chaves << x.second;
    }
    try {
        acessos.Adiciona(p.lista, chaves);
    } catch (const db::ProcedimentoRecusado &e) {
        Local->MSG_OK(e.message(), true);   // nothing of the batch was written
    }
    // Runs after a refusal as well, so the page shows what is really stored.
    MontaPagina(pagina);
}

// The order of the steps matters: something must be checked, then the refusal is looked up, and
// only then is the question asked, so nobody confirms a removal already known to be refused.
// Remove repeats the refusal check inside its transaction.
void TfrmCadUsuario::Remover(int pagina)
{
    PaginaAcesso &p = Paginas[pagina - 1];
    const QList<int> marcados = p.lsv->Marcados();
    const TextosRemocao &t = kRemocao[pagina - 1];
    if (marcados.isEmpty()) {
        Local->MSG_OK(QString::fromUtf8(t.nadaMarcado), true);
        return;
    }
    const AcessosUsuario acessos(ChaveID);
    QString recusa = acessos.RecusaRemocao(p.lista, marcados);
    if (!recusa.isEmpty()) {
        Local->MSG_OK(recusa, true);
        return;
    }
    if (Local->MSG_SIM_NAO(QString::fromUtf8(t.confirma)) != mrYes)
        return;
    // A refusal can come back in two ways, as the return value of Remove or as an exception from
    // the procedure; both end in recusa and are shown at one place.
    try {
        recusa = acessos.Remove(p.lista, marcados);
    } catch (const db::ProcedimentoRecusado &e) {
        recusa = e.message();
    }
    if (!recusa.isEmpty())
        Local->MSG_OK(recusa, true);
    MontaPagina(pagina);
}

void TfrmCadUsuario::btnAplicarClick()
{
    if (ChaveID <= 0)
        return;
    // The return in the handler keeps the success message from following a refusal.
    try {
        AcessosUsuario(ChaveID).AplicaDesconto(edtVLMaximoPercentual->Valor());
    } catch (const db::ProcedimentoRecusado &e) {
        Local->MSG_OK(e.message(), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Operação Concluída!"));
}
