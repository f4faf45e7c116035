/*
 * Finds a contract by its number, shows its residence and billing addresses side by side and saves
 * both in one procedure call. Each address is a block of four dependent lists, state down to
 * street, and the same methods serve both blocks, told apart by the `reside` flag. The chosen
 * street's id lives in idLogradouroReside or idLogradouroCobra: a search or a pick in the street
 * registry sets the id first and then reloads the block from it, while a choice in the lists works
 * the other way and sets the id from the street list. Residence choices are carried over to the
 * billing block, never the reverse.
 */
#include "contracts/form/dialogos/frmAtualizarEnderecoContrato.h"
#include "contracts/form/AcoesContrato.h"
#include "contracts/contrato/BuscaContrato.h"
#include "core/AcaoDetalhe.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Seletor.h"
#include "core/Telas.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Listas.h"
#include "core/ui/MessageSink.h"
#include "core/util/Validadores.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmAtualizarEnderecoContrato);

namespace {

// One level of the address lists: the query, its key column, the column shown and the caption of
// the row that means nothing chosen. Below the state, the query takes the key chosen one level up
// as `:pai`. The array's order is the level number used all over this window, so it must match the
// order of the lists in criaBloco, MontaNivel and escolhido.
struct NivelEnderecoContrato {
    const char *sql, *chave, *texto, *vazio;
};
// State, city, district and street lists; each level lists the rows of the one chosen above it.
const NivelEnderecoContrato kNiveisAtualizaEndereco[] = {
    {"select idEstado, trim(sgEstado) as sgEstado from tbgEstado order by sgEstado", "idEstado", "sgEstado", "---"},
    {"select idCidade, nmCidade from tbgCidade where idEstado = :pai order by nmCidade", "idCidade", "nmCidade",
     "-- Selecione uma Cidade -"},
    {"select idBairro, nmBairro from tbgBairro where idCidade = :pai order by nmBairro", "idBairro", "nmBairro",
     "-- Selecione um Bairro -"},
    {"select idLogradouro, nmLogradouro from tbgLogradouro where idBairro = :pai order by nmLogradouro",
     "idLogradouro", "nmLogradouro", "-- Selecione um Logradouro -"},
};

// The object name is set on each field, and `pai` owns the field.
QLineEdit *campoEndereco(QWidget *pai, const QString &nome, bool somenteLeitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

} // namespace

// Builds the window from top to bottom. The blocks have to be created before the signals are
// connected, because the pointers in Reside and Cobra are only filled by criaBloco.
TfrmAtualizarEnderecoContrato::TfrmAtualizarEnderecoContrato(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmAtualizarEnderecoContrato"));
    setWindowTitle(QStringLiteral("Atualizar Endereço do Contrato"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    AplicaMetadados(this);
    auto *raiz = new QVBoxLayout(this);

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Contrato:"), this));
    EdtLocaliza = campoEndereco(this, QStringLiteral("EdtLocaliza"));
    busca->addWidget(EdtLocaliza);
    btnLocaliza = new QPushButton(QStringLiteral("Localiza"), this);
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    busca->addWidget(btnLocaliza);
    busca->addStretch();
    raiz->addLayout(busca);

    auto *cab = new QFormLayout;
    lblContrato = new QLabel(QStringLiteral("00000000"), this);
    lblContrato->setObjectName(QStringLiteral("lblContrato"));
    lblTitular = new QLabel(this);
    lblTitular->setObjectName(QStringLiteral("lblTitular"));
    lblFilial = new QLabel(this);
    lblFilial->setObjectName(QStringLiteral("lblFilial"));
    lblObservacao = new QLabel(this);
    lblObservacao->setObjectName(QStringLiteral("lblObservacao"));
    lblObservacao->setWordWrap(true);
    cab->addRow(QStringLiteral("Contrato:"), lblContrato);
    cab->addRow(QStringLiteral("Titular:"), lblTitular);
    cab->addRow(QStringLiteral("Filial:"), lblFilial);
    raiz->addLayout(cab);
    raiz->addWidget(new QLabel(QStringLiteral("Endereço para Correção (Está salvo no campo observação do Contrato):"), this));
    raiz->addWidget(lblObservacao);

    auto *blocos = new QHBoxLayout;
    blocos->addWidget(criaBloco(true, QStringLiteral("Endereço de Residência")));
    blocos->addWidget(criaBloco(false, QStringLiteral("Endereço de Cobrança")));
    raiz->addLayout(blocos);

    btnSalvarEndereco = new QPushButton(QStringLiteral("&Salvar Endereço"), this);
    btnSalvarEndereco->setObjectName(QStringLiteral("btnSalvarEndereco"));
    raiz->addWidget(btnSalvarEndereco, 0, Qt::AlignRight);

    connect(btnLocaliza, &QPushButton::clicked, this, &TfrmAtualizarEnderecoContrato::btnLocalizaClick);
    connect(EdtLocaliza, &QLineEdit::returnPressed, this, &TfrmAtualizarEnderecoContrato::btnLocalizaClick);
    connect(btnSalvarEndereco, &QPushButton::clicked, this, &TfrmAtualizarEnderecoContrato::btnSalvarEnderecoClick);
    // The residence number and complement are copied to the billing block as they are typed.
    connect(Reside.edtNumero, &QLineEdit::textEdited, this, [this] { Cobra.edtNumero->setText(Reside.edtNumero->text()); });
    for (QLineEdit *e : {Reside.edtComplemento, Reside.edtPontoRef})
        connect(e, &QLineEdit::textEdited, this, [this] { Cobra.edtComplemento->setText(Reside.edtComplemento->text()); });
}

// Creates one block's widgets and stores them in the Bloco that `reside` selects. The suffix keeps
// object names apart between the two blocks, e.g. cmbCidadeReside and cmbCidadeCobra.
QWidget *TfrmAtualizarEnderecoContrato::criaBloco(bool reside, const QString &titulo)
{
    const QString sufixo = reside ? QStringLiteral("Reside") : QStringLiteral("Cobra");
    auto *g = new QGroupBox(titulo, this);
    auto *f = new QFormLayout(g);
    Bloco &b = bloco(reside);
    b.edtCEP = campoEndereco(g, QStringLiteral("edtCEP") + sufixo, true);
    f->addRow(QStringLiteral("CEP"), b.edtCEP);
    // Addresses of the Bloco members, not the members themselves, so that the loop can create each
    // list and store it in its own field.
    QComboBox **listas[] = {&b.cmbEstado, &b.cmbCidade, &b.cmbBairro, &b.cmbLogradouro};
    const char *nomes[] = {"cmbEstado", "cmbCidade", "cmbBairro", "cmbLogradouro"};
    const char *rotulos[] = {"Estado", "Cidade", "Bairro", "Logradouro"};
    for (int nivel = 0; nivel < 4; ++nivel) {
        *listas[nivel] = new QComboBox(g);
        (*listas[nivel])->setObjectName(QString::fromLatin1(nomes[nivel]) + sufixo);
        // `activated` fires only when the user picks a row, not when code fills or moves a list.
        // With currentIndexChanged, every rebuild in MontaNivel would call escolhido and start
        // further rebuilds.
        connect(*listas[nivel], &QComboBox::activated, this, [this, reside, nivel] { escolhido(reside, nivel); });
        if (nivel < 3) {
            f->addRow(QString::fromLatin1(rotulos[nivel]), *listas[nivel]);
            continue;
        }
        // The street level is the only one with a button beside its list, to pick the street in
        // the registry instead of going down the levels.
        auto *linha = new QHBoxLayout;
        linha->addWidget(*listas[nivel], 1);
        b.btnLogradouro = new QPushButton(QStringLiteral("..."), g);
        b.btnLogradouro->setObjectName(QStringLiteral("btnLogradouro") + sufixo);
        connect(b.btnLogradouro, &QPushButton::clicked, this, [this, reside] { escolheNoCadastro(reside); });
        linha->addWidget(b.btnLogradouro);
        f->addRow(QString::fromLatin1(rotulos[nivel]), linha);
    }
    b.edtNumero = campoEndereco(g, QStringLiteral("edtNumero") + sufixo);
    b.edtNumero->setMaxLength(10);
    b.edtComplemento = campoEndereco(g, QStringLiteral("edtComplemento") + sufixo);
    b.edtComplemento->setMaxLength(80);
    b.edtPontoRef = campoEndereco(g, QStringLiteral("edtPontoRef") + sufixo);
    b.edtPontoRef->setMaxLength(80);
    f->addRow(QStringLiteral("Número"), b.edtNumero);
    f->addRow(QStringLiteral("Complemento"), b.edtComplemento);
    f->addRow(QStringLiteral("Ponto Referência"), b.edtPontoRef);
    b.edtDistrito = campoEndereco(g, QStringLiteral("edtDistrito") + sufixo, true);
    b.edtCidadeDistrito = campoEndereco(g, QStringLiteral("edtCidadeDistrito") + sufixo, true);
    b.edtEstadoDistrito = campoEndereco(g, QStringLiteral("edtEstadoDistrito") + sufixo, true);
    f->addRow(QStringLiteral("Distrito"), b.edtDistrito);
    f->addRow(QStringLiteral("Cidade"), b.edtCidadeDistrito);
    f->addRow(QStringLiteral("Estado"), b.edtEstadoDistrito);
    return g;
}

// Both blocks start with the states loaded and nothing chosen, so that an address can be picked
// from the top level down.
void TfrmAtualizarEnderecoContrato::FormShow()
{
    TfrmSimples::FormShow();
    for (bool reside : {true, false})
        MontaNivel(reside, 0, 0);
}

// Goes from `nivel` down to the street, reading each parent key from the list just above, which
// was handled one step earlier. Only the starting level gets `id`; the deeper ones start again
// with no choice. For example, level 1 with id 7 lists the cities of the chosen state with city 7
// selected, then the districts of city 7 with none selected, and the street list is left with just
// its empty row.
void TfrmAtualizarEnderecoContrato::MontaNivel(bool reside, int nivel, int id)
{
    Bloco &b = bloco(reside);
    QComboBox *listas[] = {b.cmbEstado, b.cmbCidade, b.cmbBairro, b.cmbLogradouro};
    for (int n = nivel; n < 4; ++n) {
        const auto &d = kNiveisAtualizaEndereco[n];
        const QString vazio = QString::fromUtf8(d.vazio);
        const int idPai = n == 0 ? 0 : ui::CbbChave(listas[n - 1]);
        const int escolha = n == nivel ? id : 0;
        // Without a parent there is nothing to query: the list keeps one row with key 0, the value
        // that later checks read as no choice.
        if (n > 0 && idPai <= 0) {
            listas[n]->clear();
            listas[n]->addItem(vazio, 0);
            listas[n]->setCurrentIndex(0);
            continue;
        }
        ui::MontaCbbNaChave(listas[n], QString::fromLatin1(d.sql), QString::fromLatin1(d.chave),
                            QString::fromLatin1(d.texto), vazio, escolha, {{QStringLiteral("pai"), idPai}});
    }
}

// A choice in a list rebuilds the levels below; a street gives its CEP and becomes the block's street.
// The residence block moves the billing list of the same level to the same position.
void TfrmAtualizarEnderecoContrato::escolhido(bool reside, int nivel)
{
    Bloco &b = bloco(reside);
    QComboBox *listas[] = {b.cmbEstado, b.cmbCidade, b.cmbBairro, b.cmbLogradouro};
    if (nivel < 3) {
        // The new choice makes everything below it out of date. The block's street id is not
        // touched here; it keeps the earlier street until another is picked, and
        // btnSalvarEnderecoClick holds back the save meanwhile because the street list shows no
        // choice.
        MontaNivel(reside, nivel + 1, 0);
    } else {
        // The empty row or a missing choice counts as street 0, which also clears the CEP without
        // a query.
        const int id = qMax(ui::CbbChave(b.cmbLogradouro), 0);
        idLogradouro(reside) = id;
        b.edtCEP->setText(id > 0 ? db::Volte(QStringLiteral("select cdCEP from tbgLogradouro where idLogradouro = :id"),
                                             QStringLiteral("cdCEP"), {{QStringLiteral("id"), id}})
                                       .toString().trimmed()
                                 : QString());
    }
    if (reside) {
        QComboBox *cobra[] = {Cobra.cmbEstado, Cobra.cmbCidade, Cobra.cmbBairro, Cobra.cmbLogradouro};
        const int pos = listas[nivel]->currentIndex();
        // The billing list can be shorter than the residence one when its parent differs, so a
        // position past its end is not applied.
        if (pos < cobra[nivel]->count())
            cobra[nivel]->setCurrentIndex(pos);
        // Moving the list by code does not emit `activated`, so the billing block's own update is
        // called by hand. It runs with `reside` false and therefore goes no deeper than this one
        // extra call.
        escolhido(false, nivel);
    }
}

// Looks up the whole path of the block's street from its id, so idLogradouro must be set before
// the call. The number, complement and reference point belong to the contract, not to the street,
// and are left alone. An id that vwEndereco does not have blanks the street's data and leaves the
// lists without a choice.
void TfrmAtualizarEnderecoContrato::CarregaBloco(bool reside)
{
    Bloco &b = bloco(reside);
    auto q = db::NovaQuery(QStringLiteral("select cdCEP, idEstado, idCidade, idBairro, nmDistrito, CidadeDistrito,"
                                          " EstadoDistrito from vwEndereco where idLogradouro = :id"),
                           nullptr, {{QStringLiteral("id"), idLogradouro(reside)}});
    const bool tem = !q->isEmpty();
    auto campo = [&](const char *c) { return tem ? q->fieldByName(QString::fromLatin1(c)).asString().trimmed() : QString(); };
    b.edtCEP->setText(campo("cdCEP"));
    b.edtDistrito->setText(campo("nmDistrito"));
    b.edtCidadeDistrito->setText(campo("CidadeDistrito"));
    b.edtEstadoDistrito->setText(campo("EstadoDistrito"));
    const char *colunas[] = {"idEstado", "idCidade", "idBairro"};
    // The order from state to district matters: each call reads its parent from the list above and
    // empties the choices below it. Going upwards would wipe the levels already selected.
    for (int nivel = 0; nivel < 3; ++nivel)
        MontaNivel(reside, nivel, tem ? q->fieldByName(QString::fromLatin1(colunas[nivel])).asInteger() : 0);
    // The street comes last, when its district is already selected, and its key is the id the
    // block was loaded from.
    MontaNivel(reside, 3, idLogradouro(reside));
}

// A street picked in the registry replaces the block's street and rebuilds its lists to match. A
// residence pick also becomes the billing street; a billing pick changes billing alone. Without a
// pick the window stays as it was.
void TfrmAtualizarEnderecoContrato::escolheNoCadastro(bool reside)
{
    const int id = contrato::EscolheLogradouroDoContrato(this, reside);
    if (id <= 0)
        return;
    idLogradouro(reside) = id;
    CarregaBloco(reside);
    bloco(reside).edtNumero->setFocus();
    if (reside) {
        idLogradouroCobra = id;
        CarregaBloco(false);
    }
}

// Serves both the button and Enter in the number field; an empty number is refused before any
// query.
void TfrmAtualizarEnderecoContrato::btnLocalizaClick()
{
    if (EdtLocaliza->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Informe o número do Contrato!"), true);
        EdtLocaliza->setFocus();
        return;
    }
    MontaQRY();
}

// Loads the contract into the window. The joins to vwEndereco are inner ones, so a contract is
// found only when both its residence and billing streets exist there.
void TfrmAtualizarEnderecoContrato::MontaQRY()
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select C.idContrato, C.cdContrato, C.dsObservacao, C.idLogradouroReside, C.nnEnderecoReside,"
        "       C.dsComplementoReside, C.dsPontoRefReside, C.idLogradouroCobra, C.nnEnderecoCobra,"
        "       C.dsComplementoCobra, C.dsPontoRefCobra, P.nmPessoa, F.nmFilial"
        "  from cntContrato C"
        "  join vwEndereco EC on EC.idLogradouro = C.idLogradouroCobra"
        "  join vwEndereco ER on ER.idLogradouro = C.idLogradouroReside"
        "  join tbgPessoa P on P.idPessoa = C.idPessoa"
        "  join tbgFilial F on F.idFilial = C.idFilial"
        " where C.cdContrato = :cdContrato"));
    // The number as typed, leading zeros and all; text that is no number finds nothing.
    q.bind(QStringLiteral("cdContrato"), contrato::ValorContrato(EdtLocaliza->text().trimmed()));
    Local->SalvaTextoSQL(&q, QStringLiteral("AtualizarEnderecoContrato.sql"));
    q.open();
    if (q.isEmpty()) {
        Local->MSG_OK(QStringLiteral("Nenhum Contrato foi localizado!"));
        EdtLocaliza->clear();
        EdtLocaliza->setFocus();
        return;
    }
    auto texto = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    // These ids are what the save sends, and CarregaBloco reads the street ones, so they are set
    // before the blocks are reloaded at the end.
    idContrato = q.fieldByName(QStringLiteral("idContrato")).asInteger();
    idLogradouroCobra = q.fieldByName(QStringLiteral("idLogradouroCobra")).asInteger();
    idLogradouroReside = q.fieldByName(QStringLiteral("idLogradouroReside")).asInteger();
    lblContrato->setText(texto("cdContrato"));
    lblTitular->setText(texto("nmPessoa"));
    lblFilial->setText(texto("nmFilial"));
    lblObservacao->setText(texto("dsObservacao"));
    // Filling the fields by code does not emit textEdited, so the copy from residence to billing
    // stays quiet here. A contract with residence number 120 and billing number 45 shows both as
    // stored.
    Reside.edtComplemento->setText(texto("dsComplementoReside"));
    Reside.edtPontoRef->setText(texto("dsPontoRefReside"));
    Reside.edtNumero->setText(texto("nnEnderecoReside"));
    Cobra.edtComplemento->setText(texto("dsComplementoCobra"));
    Cobra.edtNumero->setText(texto("nnEnderecoCobra"));
    Cobra.edtPontoRef->setText(texto("dsPontoRefCobra"));
    CarregaBloco(true);
    CarregaBloco(false);
}

void TfrmAtualizarEnderecoContrato::btnSalvarEnderecoClick()
{
    // Checks the lists rather than the stored ids: after a change of state, city or district the
    // id still names the earlier street, while the list already shows no choice. Residence is
    // checked first, and the focus goes to the list that lacks a street.
    for (bool reside : {true, false}) {
        if (ui::CbbChave(bloco(reside).cmbLogradouro) <= 0) {
            Local->MSG_OK(reside ? QStringLiteral("ERRO: É obrigatório a escolha de um Logradouro de residência.")
                                 : QStringLiteral("ERRO: É obrigatório a escolha de um Logradouro de cobrança."),
                          true);
            bloco(reside).cmbLogradouro->setFocus();
            return;
        }
    }
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja salvar o novo endereço informado?")) != mrYes)
        return;
    try {
        // Both addresses or neither: a refusal (@Retorno -1) takes back whatever was written.
        TAcao::Executa([&](TAcao &a) {
            a.proc(QStringLiteral("SPUcntContratoEndereco2"),
                   {{QStringLiteral("idContrato"), idContrato},
                    {QStringLiteral("idLogradouroCobra"), idLogradouroCobra},
                    {QStringLiteral("idLogradouroReside"), idLogradouroReside},
                    {QStringLiteral("dsComplementoCobra"), util::RetornaNulo(Cobra.edtComplemento->text())},
                    {QStringLiteral("dsComplementoReside"), util::RetornaNulo(Reside.edtComplemento->text())},
                    {QStringLiteral("nnEnderecoCobra"), util::RetornaNulo(Cobra.edtNumero->text())},
                    {QStringLiteral("nnEnderecoReside"), util::RetornaNulo(Reside.edtNumero->text())},
                    {QStringLiteral("nmLoginConectado"), Local->nmLogin},
                    {QStringLiteral("dsPontoRefCobra"), util::RetornaNulo(Cobra.edtPontoRef->text())},
                    {QStringLiteral("dsPontoRefReside"), util::RetornaNulo(Reside.edtPontoRef->text())},
                    {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
        });
    } catch (const std::exception &) {
        // Whatever the failure was, the user gets this one message. The window keeps the values
        // typed, so the save can be tried again.
        Local->MSG_OK(QStringLiteral("Erro ao gravar as informações!"), true);
        return;
    }
    Local->MSG_OK(QStringLiteral("Endereço alterado com sucesso!"));
}
