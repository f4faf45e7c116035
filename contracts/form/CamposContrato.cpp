/*
 * Creates the data and address pages of the contract window, owns the holder page, and moves
 * values between their fields and the contract. declaraCampos ties each widget to its column, its
 * TDadosContrato member, its caption and its operation codes in `tabela`; Mostra and
 * CarregaTitular load through that table and Dados reads back through it. Ids with no widget of
 * their own, the streets, the seller and the collector, live in integers of the creator, reached
 * through the pointers in m_chaves. The address lists form a chain of four levels per side, where
 * each level is filled from the choice above it.
 */
#include "contracts/form/CamposContrato.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "contracts/contrato/ListasContrato.h"
#include "contracts/form/PaginaTitularContrato.h"
#include "core/ui/RadioGrupo.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"
#include "core/ui/Tag.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDomElement>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// This helper and the next two differ only in the widget class they ask of Nomeado; the names
// passed are those of the members that receive the widgets.
QLineEdit *edicao(QWidget *pai, const char *nome)
{
    return Nomeado<QLineEdit>(pai, nome);
}

QComboBox *listaDaJanela(QWidget *pai, const char *nome)
{
    return Nomeado<QComboBox>(pai, nome);
}

QCheckBox *marca(QWidget *pai, const char *nome, const QString &texto)
{
    return Nomeado<QCheckBox>(pai, nome, texto);
}

} // namespace

// The pages and the holder page must exist before declaraCampos, which stores their widget
// pointers in the table. m_chaves holds pointers, so the integers behind them must outlive this
// object.
TCamposContrato::TCamposContrato(QObject *parent, const Chaves &chaves) : QObject(parent), m_chaves(chaves)
{
    TbsDadosDoContrato = criaPaginaDados();
    Titular = new TPaginaTitularContrato;
    TbsEnderecos = criaPaginaEnderecos();
    declaraCampos();
    // `clicked` comes only from the user and not from setChecked, so the code that loads the box
    // calls CobraEmCasa itself.
    connect(ChbFlCobraEmCasa, &QCheckBox::clicked, this, &TCamposContrato::CobraEmCasa);
    // `activated` is also limited to the user's choices. Filling or positioning a list from code
    // therefore starts no cascade, and a loaded billing address is not overwritten by the
    // residence.
    for (bool reside : {true, false})
        for (int nivel = 0; nivel < 4; ++nivel)
            connect(lado(reside).listas[nivel], &QComboBox::activated, this, [this, reside, nivel] { cascata(reside, nivel); });
}

// Builds the data page row by row in the order of the calls and returns it without a parent, for
// the caller to place.
QWidget *TCamposContrato::criaPaginaDados()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("TbsDadosDoContrato"));
    auto *f = new QFormLayout(w);
    // A row of the form: its caption and a new edit or list of that name.
    const QString data = QStringLiteral("99/99/9999;_");
    auto texto = [w, f](const char *nome, const QString &rotulo, const QString &mascara) {
        QLineEdit *e = edicao(w, nome);
        // Under a mask, text() drops the unfilled blanks but keeps the separators, so an untouched
        // date reads "//" and is not an empty string.
        e->setInputMask(mascara);
        f->addRow(rotulo, e);
        return e;
    };
    auto lista = [w, f](const char *nome, const QString &rotulo) {
        QComboBox *c = listaDaJanela(w, nome);
        f->addRow(rotulo, c);
        return c;
    };
    EdtCdContrato = texto("EdtCdContrato", QStringLiteral("Nº do Contrato"), QString());
    edtCliente = texto("edtCliente", QStringLiteral("Cód. Antigo"), QString());
    CmbTipo = lista("CmbTipo", QStringLiteral("Tipo de Contrato"));
    // Date and time share one row here because both come from the single column dtAdesao, which
    // declaraCampos binds twice.
    auto *adesao = new QHBoxLayout;
    EdtDtAdesao = edicao(w, "EdtDtAdesao");
    EdtDtAdesao->setInputMask(data);
    EdtHora = edicao(w, "EdtHora");
    EdtHora->setInputMask(QStringLiteral("99:99;_"));
    adesao->addWidget(EdtDtAdesao);
    adesao->addWidget(EdtHora);
    f->addRow(QStringLiteral("Adesão"), adesao);
    edtNovaAdesao = texto("edtNovaAdesao", QStringLiteral("Nova Adesão"), QString());
    EdtDtCarencia = texto("EdtDtCarencia", QStringLiteral("Carência"), data);
    EdtDtAssinaturaContrato = texto("EdtDtAssinaturaContrato", QStringLiteral("Assinatura do Novo Contrato"), data);
    CmbDdVencimento = lista("CmbDdVencimento", QStringLiteral("Dia de Vencimento"));
    // Day d sits at index d - 1 with d as its data, so day 15 is at index 14. PreparaInclusao
    // selects by that index, so no placeholder may be put in front without changing it too.
    for (int d = 1; d <= 31; ++d)
        CmbDdVencimento->addItem(QString::number(d), d);
    edtDiaPagamentoMedio = texto("edtDiaPagamentoMedio", QStringLiteral("Dia Médio de Pagamento"), QString());
    CmbStatus = lista("CmbStatus", QStringLiteral("Status"));
    // A field and its "..." button on one row.
    auto comBotao = [w](QWidget *campo, QPushButton *&botao, const char *nomeBotao) {
        auto *h = new QHBoxLayout;
        // `botao` is a reference to the member pointer, so the new button is stored in the member
        // as well as placed in the row.
        botao = new QPushButton(QStringLiteral("..."), w);
        botao->setObjectName(QString::fromLatin1(nomeBotao));
        h->addWidget(campo, 1);
        h->addWidget(botao);
        return h;
    };
    CmbFilial = listaDaJanela(w, "CmbFilial");
    f->addRow(QStringLiteral("Filial"), comBotao(CmbFilial, btnLocalizaFilial, "btnLocalizaFilial"));
    edtFuncionario = edicao(w, "edtFuncionario");
    f->addRow(QStringLiteral("Vendedor"), comBotao(edtFuncionario, btnFuncionario, "btnFuncionario"));
    lblRepresentante = new QLabel(w);
    f->addRow(QString(), lblRepresentante);
    edtFuncionarioCobrador = edicao(w, "edtFuncionarioCobrador");
    f->addRow(QStringLiteral("Cobrador"), comBotao(edtFuncionarioCobrador, btnFuncionarioCobrador, "btnFuncionarioCobrador"));
    lblCobrador = new QLabel(w);
    f->addRow(QString(), lblCobrador);
    ChbFlCobraEmCasa = marca(w, "ChbFlCobraEmCasa", QStringLiteral("Cobrar em Domicílio"));
    chbFlQuitacaoAnual = marca(w, "chbFlQuitacaoAnual", QStringLiteral("Quitação Anual"));
    chbFlBoletoPorEmail = marca(w, "chbFlBoletoPorEmail", QStringLiteral("Enviar boletos por e-mail"));
    chkCarne = marca(w, "chkCarne", QStringLiteral("Carnê/Boleto Impresso"));
    chbFlNaoExibeNoRelatorioG36 =
        marca(w, "chbFlNaoExibeNoRelatorioG36", QStringLiteral("Não exibir na impressão do Relatório G36"));
    for (QCheckBox *c : {ChbFlCobraEmCasa, chbFlQuitacaoAnual, chbFlBoletoPorEmail, chkCarne, chbFlNaoExibeNoRelatorioG36})
        f->addRow(QString(), c);
    EdtDsObservacao = texto("EdtDsObservacao", QStringLiteral("Observação"), QString());
    EdtDsObservacao->setMaxLength(100);
    CmbMotivoCompra = lista("CmbMotivoCompra", QStringLiteral("Motivo de Compra"));
    CmbUltimaPublicidade = lista("CmbUltimaPublicidade", QStringLiteral("Última Publicidade"));
    cmbBancoBoleto = lista("cmbBancoBoleto", QStringLiteral("Banco do Boleto"));
    CmbConvenio = lista("CmbConvenio", QStringLiteral("Convênio"));
    // The positions 0, 1 and 2 are relied on elsewhere: by the three flags read in Mostra, by the
    // `opcao` rows in declaraCampos and by MontaBanco, which treats 0 as boleto.
    rgTipoPagamento = new TRadioGrupo(QStringLiteral("Tipo de Pagamento"),
                                      {QStringLiteral("Boleto"), QStringLiteral("Débito Automático"),
                                       QStringLiteral("Recorrência Cartão")}, w);
    rgTipoPagamento->setObjectName(QStringLiteral("rgTipoPagamento"));
    f->addRow(rgTipoPagamento);
    rgAssinaturaEletronicaToken = new TRadioGrupo(QStringLiteral("Enviar Assinatura eletrônica?"),
                                                  {QStringLiteral("Não"), QStringLiteral("Por E-mail"),
                                                   QStringLiteral("Por SMS"), QStringLiteral("Whatsapp")}, w);
    rgAssinaturaEletronicaToken->setObjectName(QStringLiteral("rgAssinaturaEletronicaToken"));
    f->addRow(rgAssinaturaEletronicaToken);
    cbbConcorrente = listaDaJanela(w, "cbbConcorrente");
    // Kept in a member, unlike the other row captions, because MostraConcorrente hides it together
    // with the list and the button.
    lblConcorrente = new QLabel(QStringLiteral("Concorrente"), w);
    f->addRow(lblConcorrente, comBotao(cbbConcorrente, btnConcorrente, "btnConcorrente"));
    chkCoberturaImediata = marca(w, "chkCoberturaImediata", QStringLiteral("Início de Cobertura Imediata"));
    chkCarenciaZeroDependente = marca(w, "chkCarenciaZeroDependente", QStringLiteral("Carência zero"));
    chkCarenciaReduzidaDependente = marca(w, "chkCarenciaReduzidaDependente", QStringLiteral("Carência Reduzida"));
    edtQtdDiasCarenciaPlano = new QSpinBox(w);
    edtQtdDiasCarenciaPlano->setObjectName(QStringLiteral("edtQtdDiasCarenciaPlano"));
    // The spin box clamps whatever is loaded to 0 through 9999. It starts locked, and the handler
    // of "Carência Reduzida" below unlocks it.
    edtQtdDiasCarenciaPlano->setRange(0, 9999);
    edtQtdDiasCarenciaPlano->setReadOnly(true);
    edtQtdDiasCarenciaPlano->setEnabled(false);
    f->addRow(QString(), chkCoberturaImediata);
    f->addRow(QString(), chkCarenciaZeroDependente);
    auto *red = new QHBoxLayout;
    red->addWidget(chkCarenciaReduzidaDependente);
    red->addWidget(new QLabel(QStringLiteral("Qtd. Dias:"), w));
    red->addWidget(edtQtdDiasCarenciaPlano);
    f->addRow(QString(), red);
    lblStatusAssinatura = new QLabel(w);
    lblDtAtualizado = new QLabel(w);
    f->addRow(QString(), lblStatusAssinatura);
    f->addRow(QStringLiteral("Contatos atualizados em"), lblDtAtualizado);

    // "Carência zero" and "Carência Reduzida" exclude each other; only the latter takes days.
    connect(chkCarenciaZeroDependente, &QCheckBox::toggled, this, [this](bool on) {
        // `toggled` also fires when the box is set from code, so loading a contract applies the
        // same rule. The days are reset here as well, because unticking a box that was already
        // clear emits nothing and the other handler would not run.
        if (on) {
            chkCarenciaReduzidaDependente->setChecked(false);
            edtQtdDiasCarenciaPlano->setReadOnly(true);
            edtQtdDiasCarenciaPlano->setEnabled(false);
            edtQtdDiasCarenciaPlano->setValue(0);
        }
    });
    connect(chkCarenciaReduzidaDependente, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box calls its handler with false, which does nothing, so the two
        // handlers cannot call each other endlessly.
        if (on)
            chkCarenciaZeroDependente->setChecked(false);
        // The days follow the box both ways: ticking opens the field and unticking locks it and
        // returns it to 0, so no days remain without the box.
        edtQtdDiasCarenciaPlano->setReadOnly(!on);
        edtQtdDiasCarenciaPlano->setEnabled(on);
        if (!on)
            edtQtdDiasCarenciaPlano->setValue(0);
    });
    return w;
}

// Builds both address sides with one lambda, so residence and billing have the same rows in the
// same order. It receives the member pointers by reference and fills them.
QWidget *TCamposContrato::criaPaginaEnderecos()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("TbsEnderecos"));
    auto *h = new QHBoxLayout(w);
    auto grupo = [w, h](const QString &titulo, QComboBox *&uf, QComboBox *&cidade, QComboBox *&bairro, QComboBox *&rua,
                        QLineEdit *&nn, QLineEdit *&complemento, QLineEdit *&ref, QLineEdit *&cep, QPushButton *&btn,
                        QLineEdit *&distrito, QLineEdit *&cidadeDistrito, QLineEdit *&estadoDistrito, const char *sufixo) {
        auto *box = new QWidget(w);
        auto *f = new QFormLayout(box);
        f->addRow(new QLabel(titulo, box));
        const QString s = QString::fromLatin1(sufixo);
        // Appends the side to the base name: "cmbEstado" with "Reside" gives cmbEstadoReside, the
        // name of the member, so the two sides never share an object name.
        auto nomeado = [&s](QWidget *x, const QString &base) { x->setObjectName(base + s); };
        uf = new QComboBox(box), nomeado(uf, QStringLiteral("cmbEstado"));
        cidade = new QComboBox(box), nomeado(cidade, QStringLiteral("cmbCidade"));
        bairro = new QComboBox(box), nomeado(bairro, QStringLiteral("cmbBairro"));
        rua = new QComboBox(box), nomeado(rua, QStringLiteral("cmbLogradouro"));
        nn = new QLineEdit(box), nomeado(nn, QStringLiteral("EdtNn"));
        nn->setMaxLength(10);
        complemento = new QLineEdit(box), nomeado(complemento, QStringLiteral("EdtDsComplemento"));
        complemento->setMaxLength(80);
        ref = new QLineEdit(box), nomeado(ref, QStringLiteral("edtPontoRef"));
        ref->setMaxLength(80);
        cep = new QLineEdit(box), nomeado(cep, QStringLiteral("EdtCep"));
        btn = new QPushButton(QStringLiteral("Logradouro..."), box), nomeado(btn, QStringLiteral("BtnLogradouro"));
        f->addRow(QStringLiteral("UF"), uf);
        f->addRow(QStringLiteral("Cidade"), cidade);
        f->addRow(QStringLiteral("Bairro"), bairro);
        f->addRow(QStringLiteral("Logradouro"), rua);
        f->addRow(QString(), btn);
        f->addRow(QStringLiteral("Número"), nn);
        f->addRow(QStringLiteral("Complemento"), complemento);
        f->addRow(QStringLiteral("Ponto de Referência"), ref);
        f->addRow(QStringLiteral("CEP"), cep);
        // District, city and state of the street are only shown: they are read-only, skipped by
        // the Tab key, and written by mostraDistrito.
        auto leitura = [&](QLineEdit *&e, const QString &base, const QString &rotulo) {
            e = new QLineEdit(box), nomeado(e, base);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            f->addRow(rotulo, e);
        };
        leitura(distrito, QStringLiteral("edtDistrito"), QStringLiteral("Distrito"));
        leitura(cidadeDistrito, QStringLiteral("edtCidadeDistrito"), QStringLiteral("Cidade"));
        leitura(estadoDistrito, QStringLiteral("edtEstadoDistrito"), QStringLiteral("Estado"));
        h->addWidget(box);
    };
    grupo(QStringLiteral("Residência"), cmbEstadoReside, cmbCidadeReside, cmbBairroReside, cmbLogradouroReside, EdtNnReside,
          EdtDsComplementoReside, edtPontoRefReside, EdtCepReside, BtnLogradouroReside, edtDistritoReside,
          edtCidadeDistritoReside, edtEstadoDistritoReside, "Reside");
    grupo(QStringLiteral("Cobrança"), cmbEstadoCobra, cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra, EdtNnCobra,
          EdtDsComplementoCobra, edtPontoRefCobra, EdtCepCobra, BtnLogradouroCobra, edtDistritoCobra,
          edtCidadeDistritoCobra, edtEstadoDistritoCobra, "Cobra");
    SetTag(cmbEstadoReside, op::CampoEnderecoResidencia), SetTag(cmbBairroReside, op::CampoEnderecoResidencia), SetTag(cmbLogradouroReside, op::CampoEnderecoResidencia);
    for (QComboBox *c : {cmbEstadoCobra, cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra})
        SetTag(c, op::CampoEnderecoCobranca);
    // `textEdited` fires on typing and not on setText, so the copy goes one way, from residence to
    // billing. Loading a contract whose two addresses differ keeps both, and the user can still
    // change the billing one afterwards.
    connect(EdtNnReside, &QLineEdit::textEdited, EdtNnCobra, &QLineEdit::setText);
    connect(EdtDsComplementoReside, &QLineEdit::textEdited, EdtDsComplementoCobra, &QLineEdit::setText);
    return w;
}

// One line per field, in the order of the change description.
void TCamposContrato::declaraCampos()
{
    // These are pointers to the creator's integers, not copies: the table gets the address of the
    // id that belongs to the name shown in the field.
    int *idFuncionario = m_chaves.idFuncionario, *idFuncionarioCobrador = m_chaves.idFuncionarioCobrador;
    using T = ui::TipoCampo;
    using D = TDadosContrato;
    auto &t = tabela;
    t.campo(T::Texto, EdtCdContrato).de("cdContrato").em(&D::cdContrato).legenda("Nº do Contrato").codigos({op::CampoNumeroContrato});
    t.campo(T::Lista, CmbTipo).de("idTipo").em(&D::idTipo).legenda("Tipo de Contrato").codigos({op::CampoTipoContrato});
    t.campo(T::Lista, CmbDdVencimento).de("ddVencimento").em(&D::ddVencimento).legenda("Vencimento").codigos({op::CampoVencimento});
    t.campo(T::Lista, CmbStatus).de("idStatus").em(&D::idStatus).legenda("Status");
    t.campo(T::Lista, CmbFilial).de("idFilial").em(&D::idFilial).legenda("Filial").codigos({op::FilialContratoEArquivoImpressao}).junto({btnLocalizaFilial});
    // The edit shows only a name, so the id travels beside it: `chave` binds the id's address and
    // column, and `em` names the member that takes the id.
    t.campo(T::Escolhido, edtFuncionario).de("nmFuncionario").chave(idFuncionario, "idFuncionario").em(&D::idFuncionario)
        .legenda("Funcionário").codigos({op::CampoFuncionario}).junto({btnFuncionario}).fixo();
    t.campo(T::Escolhido, edtFuncionarioCobrador).de("nmFuncionarioCobrador")
        .chave(idFuncionarioCobrador, "idFuncionarioCobrador").em(&D::idFuncionarioCobrador)
        .legenda("Funcionário Cobrador").codigos({op::CampoFuncionarioCobrador}).junto({btnFuncionarioCobrador}).fixo();
    // Filled with the contract's own entry by the window.
    t.campo(T::Lista, CmbMotivoCompra).em(&D::idMotivoCompra).legenda("Motivo de Compra").codigos({op::CampoMotivoCompra});
    t.campo(T::Lista, CmbUltimaPublicidade).em(&D::idUltimaPublicidade).legenda("Última Publicidade").codigos({op::CampoUltimaPublicidade});
    t.campo(T::Lista, CmbConvenio).em(&D::idConvenioEmpresa).legenda("Convênio").codigos({op::CampoConvenio});
    // Has neither a column nor a member, so the table is given nothing to load or save for the
    // bank; MontaBanco chooses its entry.
    t.campo(T::Lista, cmbBancoBoleto).legenda("Banco do Boleto").codigos({op::CampoBancoBoleto});
    t.campo(T::Marca, ChbFlCobraEmCasa).de("flCobraEmCasa").em(&D::flCobraEmCasa).legenda("Cobrar em Casa").codigos({op::CampoCobraEmCasa});
    t.campo(T::Marca, chbFlQuitacaoAnual).de("flQuitacaoAnual").em(&D::flQuitacaoAnual).legenda("Quitação Anual");
    t.campo(T::Marca, chbFlBoletoPorEmail).de("flBoletoPorEmail").em(&D::flBoletoPorEmail).legenda("Enviar boletos por e-mail");
    // Each payment kind is compared on its own: boleto to debit names both. Loaded from three flags.
    t.campo(T::Numero, rgTipoPagamento).em(&D::nnTipoPagamento).opcao(0).legenda("Pagamento via boleto")
        .codigos({op::CampoPagamentoBoleto, op::CampoPagamentoDebito, op::CampoPagamentoRecorrencia});
    // This row and the next reuse the radio group for options 1 and 2 but name no member, so
    // nnTipoPagamento is bound once, by the row of option 0.
    t.campo(T::Numero, rgTipoPagamento).opcao(1).legenda("Pagamento via débito");
    t.campo(T::Numero, rgTipoPagamento).opcao(2).legenda("Pagamento via Recorrência");
    t.campo(T::Numero, rgAssinaturaEletronicaToken).de("nnAssinaturaEletronica").em(&D::nnAssinaturaEletronica)
        .legenda("Assinatura Eletrônica").codigos({op::CampoAssinaturaEletronica});
    t.campo(T::Marca, chbFlNaoExibeNoRelatorioG36).de("flNaoExibeNoRelatorioG36").em(&D::flNaoExibeNoRelatorioG36)
        .legenda("Não exibir no Relatório G36").codigos({op::CampoNaoExibeNoRelatorioG36});
    // "Carência zero" before "Carência Reduzida" and its days: each unticks the other when loaded.
    t.campo(T::Marca, chkCarenciaZeroDependente).de("flCarenciaZeroDependente").em(&D::flCarenciaZeroDependente)
        .legenda("Carência Zero pro Dependente").codigos({op::CampoCarenciaZeroDependente});
    t.campo(T::Marca, chkCoberturaImediata).de("flCoberturaImediataDependente").em(&D::flCoberturaImediataDependente)
        .legenda("Cobertura Imediata pro Dependente").codigos({op::CampoCoberturaImediataDependente});
    t.campo(T::Marca, chkCarenciaReduzidaDependente).de("flCarenciaReduzidaDependente")
        .em(&D::flCarenciaReduzidaDependente).codigos({op::CampoCarenciaReduzidaDependente});
    // Declared after its box, because the box's handler writes 0 into the days when it is unticked
    // and would wipe a number loaded earlier.
    t.campo(T::Numero, edtQtdDiasCarenciaPlano).de("nnQtdDiasCarenciaReduzidaDependente")
        .em(&D::nnQtdDiasCarenciaReduzidaDependente);
    t.campo(T::Data, EdtDtAdesao).de("dtAdesao").em(&D::dtAdesao).legenda("Adesão").codigos({op::AlterarDataAdesao});
    t.campo(T::Data, EdtDtCarencia).de("dtCarencia").em(&D::dtCarencia).legenda("Carência").codigos({op::CampoDataCarencia});
    // Reads the same column as EdtDtAdesao but fills hrAdesao, so one timestamp is edited as two
    // fields and leaves as two members.
    t.campo(T::Hora, EdtHora).de("dtAdesao").em(&D::hrAdesao).codigos({op::AlterarDataAdesao});
    // A row with a column but no member, as here and for edtCliente and edtDiaPagamentoMedio, is
    // shown but has no place in TDadosContrato.
    t.campo(T::Data, edtNovaAdesao).de("dtNovaAdesao").fixo();
    t.campo(T::Data, EdtDtAssinaturaContrato).de("dtAssinaturaContrato").em(&D::dtAssinaturaContrato).codigos({op::CampoDataAssinatura});
    t.campo(T::Texto, edtCliente).de("idCliente").fixo();
    t.campo(T::Texto, edtDiaPagamentoMedio).de("ddDiaPagamentoMedio").fixo();
    t.campo(T::Texto, EdtDsObservacao).de("dsObservacao").em(&D::dsObservacao).codigos({op::CampoObservacao});
    t.campo(T::Marca, chkCarne).de("flImprimeCarne").em(&D::flImprimeCarne).codigos({op::CampoImprimeCarne});
    t.campo(T::Lista, cbbConcorrente).de("idConcorrente").em(&D::idConcorrente).codigos({op::CampoConcorrente}).junto({btnConcorrente});
    t.campo(T::Area, Titular->PgcPessoa).codigos({op::CampoPessoaTitular});

    const int pf = PessoaFisica, pj = PessoaJuridica;
    // The second argument of `de` marks the kind of person the row belongs to. nmPessoa,
    // cdTelefones and dsEmail each feed one field on either holder page, and CarregaTitular passes
    // the kind so that a single page is loaded.
    t.campo(T::Data, Titular->EdtNascimento).de("dtNascimento", pf).legenda("Nascimento").fixo();
    t.campo(T::Data, Titular->EdtFalecimento).de("dtFalecimento", pf).legenda("Falecimento").fixo();
    t.campo(T::Texto, Titular->EdtPessoaFisica).de("nmPessoa", pf).legenda("Nome da Pessoa Física").fixo();
    t.campo(T::Documento, Titular->EdtCPF).de("cdCPF", pf).legenda("CPF").fixo();
    t.campo(T::Texto, Titular->EdtRG).de("cdRG", pf).legenda("RG").fixo();
    t.campo(T::Texto, Titular->EdtSexo).de("dsGenero", pf).legenda("Sexo").fixo();
    t.campo(T::Texto, Titular->EdtEstadoCivil).de("dsEstadoCivil", pf).legenda("Estado Civil").fixo();
    t.campo(T::Texto, Titular->EdtApelido).de("dsApelido", pf).legenda("Apelido").fixo();
    t.campo(T::Texto, Titular->EdtNaturalidade).de("nmNaturalidade", pf).legenda("Naturalidade").fixo();
    t.campo(T::Texto, Titular->EdtEstadoNaturalidade).de("sgNaturalidade", pf).legenda("Estado (onde nasceu)").fixo();
    t.campo(T::Texto, Titular->EdtTelefones).de("cdTelefones", pf).legenda("Telefones").fixo();
    t.campo(T::Texto, Titular->EdtFoneSMS).de("cdFoneSMS", pf).fixo();
    t.campo(T::Texto, Titular->EdtReligiao).de("nmReligiao", pf).legenda("Religião").fixo();
    t.campo(T::Texto, Titular->EdtProfissao).de("nmProfissao", pf).legenda("Profissão").fixo();
    t.campo(T::Texto, Titular->EdtEmail).de("dsEmail", pf).legenda("E-mail").fixo();
    t.campo(T::Texto, Titular->EdtPessoaJuridica).de("nmPessoa", pj).fixo();
    t.campo(T::Texto, Titular->EdtTelefonesPJ).de("cdTelefones", pj).fixo();
    t.campo(T::Texto, Titular->EdtEmailPJ).de("dsEmail", pj).fixo();
    t.campo(T::Texto, Titular->EdtRazaoSocial).de("nmRazaoSocial", pj).fixo();
    t.campo(T::Documento, Titular->EdtCNPJ).de("cdCNPJ", pj).fixo();

    // The address lists are filled by the window from the street; they compare by the shown text.
    auto endereco = [this, &t](bool reside, QComboBox *rua, QComboBox *bairro, QComboBox *cidade, QComboBox *uf, QLineEdit *nn,
                         QLineEdit *complemento, QLineEdit *ref, QLineEdit *cep, QPushButton *botao) {
        const QString s = reside ? QStringLiteral("Resid.") : QStringLiteral("Cob.");
        // Completes both column names and captions: "nnEndereco" with "Reside" gives
        // nnEnderecoReside. The local name hides the member function, which is why `this->lado` is
        // written out further down.
        const QString lado = reside ? QStringLiteral("Reside") : QStringLiteral("Cobra");
        const QList<int> k{reside ? op::CampoEnderecoResidencia : op::CampoEnderecoCobranca};
        t.campo(T::Lista, rua).porTexto().legenda(reside ? "End. de Residência" : "End. de Cobrança").codigos(k);
        t.campo(T::Texto, nn).de("nnEndereco" + lado).em(reside ? &D::nnEnderecoReside : &D::nnEnderecoCobra)
            .legenda("Nº End. " + s).codigos(k);
        t.campo(T::Texto, complemento).de("dsComplemento" + lado)
            .em(reside ? &D::dsComplementoReside : &D::dsComplementoCobra).legenda("Compl. " + s).codigos(k);
        t.campo(T::Lista, bairro).porTexto().legenda("Bairro " + s).codigos(k);
        t.campo(T::Lista, cidade).porTexto().legenda("Cidade " + s).codigos(k);
        t.campo(T::Lista, uf).porTexto().legenda("Estado " + s).codigos(k);
        // Has no column and no member: the CEP comes from the chosen street, through cascata or
        // CarregaLogradouro.
        t.campo(T::Texto, cep).legenda("CEP " + s);
        t.campo(T::Texto, ref).de("dsPontoRef" + lado).em(reside ? &D::dsPontoRefReside : &D::dsPontoRefCobra).codigos(k);
        t.campo(T::Area, botao).codigos(k);
        const LadoEndereco ld = this->lado(reside);
        for (QLineEdit *e : ld.distrito)
            t.campo(T::Texto, e).fixo();
    };
    // The widgets must be passed in the lambda's order, street, district, city and state, which is
    // the reverse of the level order used by `lado`. All four are combo boxes, so the compiler
    // would not notice a swap.
    endereco(true, cmbLogradouroReside, cmbBairroReside, cmbCidadeReside, cmbEstadoReside, EdtNnReside,
             EdtDsComplementoReside, edtPontoRefReside, EdtCepReside, BtnLogradouroReside);
    endereco(false, cmbLogradouroCobra, cmbBairroCobra, cmbCidadeCobra, cmbEstadoCobra, EdtNnCobra, EdtDsComplementoCobra,
             edtPontoRefCobra, EdtCepCobra, BtnLogradouroCobra);
}

// Turns the captions of the changed fields into one sentence, with the reason placed after the
// adhesion. "Filial" and "Adesão" with the reason "corrigida" give "Alterações: Filial, Adesão
// corrigida".
QString TextoDasAlteracoes(const QStringList &legendas, const QString &JustificaAlteracaoAdesao)
{
    if (legendas.isEmpty())
        return QStringLiteral("Não foram detectadas informações alteradas.");
    QStringList itens = legendas;
    // The comparison needs the exact caption that declaraCampos gives EdtDtAdesao; changing one
    // without the other would drop the reason from the text.
    for (QString &l : itens)
        if (l == QStringLiteral("Adesão"))
            l += QLatin1Char(' ') + JustificaAlteracaoAdesao;
    return QStringLiteral("Alterações: ") + itens.join(QStringLiteral(", "));
}

// Maps a field named by the contract rules to its widget.
QWidget *TCamposContrato::CampoDe(contrato::CampoContrato campo) const
{
    using C = contrato::CampoContrato;
    switch (campo) {
    case C::Numero: return EdtCdContrato;
    case C::Filial: return CmbFilial;
    case C::LogradouroReside: return cmbLogradouroReside;
    case C::LogradouroCobra: return cmbLogradouroCobra;
    case C::Hora: return EdtHora;
    case C::NumeroReside: return EdtNnReside;
    case C::Adesao: return EdtDtAdesao;
    case C::Carencia: return EdtDtCarencia;
    case C::Assinatura: return EdtDtAssinaturaContrato;
    }
    // Reached by a value with no case above, so a caller has to be ready for a null pointer.
    return nullptr;
}

// ------------------------------------------------------------------------------------------------ showing and saving

void TCamposContrato::Mostra(const std::function<QVariant(const QString &)> &valor, int idBanco)
{
    auto txt = [&valor](const char *c) { return valor(QString::fromLatin1(c)).toString().trimmed(); };
    // A null or unreadable date gives an empty text and not a formatted invalid date.
    auto data = [&valor](const char *c, const QString &formato) {
        const QDateTime dt = valor(QString::fromLatin1(c)).toDateTime();
        return dt.isValid() ? dt.toString(formato) : QString();
    };
    // Comes first, because the steps below work on what it loads.
    tabela.Carrega(valor);
    // Needed after the load, since setting the box from code does not emit `clicked`. With the box
    // clear, it also empties the collector's name and id that may just have been loaded.
    CobraEmCasa();
    lblRepresentante->setText(QStringLiteral("Represenante Antigo: ") + txt("Representante"));
    lblCobrador->setText(QStringLiteral("Cobrador Antigo: ") + txt("Cobrador"));
    lblStatusAssinatura->setText(valor(QStringLiteral("dsStatusAssinatura")).isNull()
                                     ? QString()
                                     : QStringLiteral("Status Assinatura: ") + txt("dsStatusAssinatura")
                                           + QStringLiteral("\rDt. Status: ")
                                           + data("dtStatusAssinatura", QStringLiteral("dd/MM/yyyy")));
    const bool pf = valor(QStringLiteral("flPessoaFisica")).toBool();
    // Tab 0 is the natural person and tab 1 the legal person; only the one that fits the holder
    // stays visible.
    Titular->PgcPessoa->setTabVisible(0, pf);
    Titular->PgcPessoa->setTabVisible(1, !pf);
    Titular->PgcPessoa->setCurrentIndex(pf ? 0 : 1);
    // Same order as the options of rgTipoPagamento, so the loop index is also the option. The
    // first flag that is set wins: debit and recurrence together select 1.
    const char *formas[] = {"flGeraBoleto", "flGeraDebito", "flGeraRecorrencia"};
    for (int i = 0; i < 3; ++i)
        if (valor(QString::fromLatin1(formas[i])).toBool()) {
            rgTipoPagamento->setItemIndex(i);
            break;
        }
    using L = contrato::ListaContrato;
    // Built per contract, so that the list is made around the contract's own entry. The last
    // argument leaves the result of the key search in place and does not fall back to the first
    // entry.
    MontaLista(CmbMotivoCompra, L::MotivosCompra, valor(QStringLiteral("idMotivoCompra")).toInt(), true);
    MontaLista(CmbUltimaPublicidade, L::Publicidades, valor(QStringLiteral("idUltimaPublicidade")).toInt(), true);
    MontaConvenios(valor(QStringLiteral("idConvenioEmpresa")).toInt(), false);
    // Has to follow the payment loop, because MontaBanco looks at the selected payment kind to
    // decide whether the bank applies.
    MontaBanco(idBanco);
    lblDtAtualizado->setText(data("dtAtualizado", QStringLiteral("dd/MM/yyyy HH:mm")));
}

// Loads the holder's fields for one kind of person and returns the row, so the caller can use its
// other columns.
QVariantMap TCamposContrato::CarregaTitular(int idPessoa, bool juridica)
{
    const QVariantMap r = juridica ? contrato::PessoaJuridicaTitular(idPessoa) : contrato::PessoaFisicaTitular(idPessoa);
    // The map is searched in lower case, so nmPessoa is looked up as "nmpessoa"; the keys of the
    // returned row must be in lower case. A column that is absent arrives as an invalid QVariant.
    tabela.Carrega([&r](const QString &coluna) { return r.value(coluna.toLower()); }, juridica ? PessoaJuridica : PessoaFisica);
    return r;
}

// Collects what is to be saved. The table fills the bound members first, and the lines after it
// correct those values or add what no field holds, so they must stay after Preenche.
TDadosContrato TCamposContrato::Dados(int idPessoa, int idCarencia) const
{
    TDadosContrato d;
    tabela.Preenche(d);
    // A list with nothing selected can give a negative key; it is saved as 0.
    d.ddVencimento = qMax(d.ddVencimento, 0);
    d.idPessoa = idPessoa;
    // The street id counts only while the list shows a chosen street. After a new city is chosen,
    // the integer may still hold the old street, say 512, but the list is back at its placeholder
    // and 0 is saved.
    d.idLogradouroReside = ui::CbbChave(cmbLogradouroReside) > 0 ? *m_chaves.idLogradouroReside : 0;
    d.idLogradouroCobra = ui::CbbChave(cmbLogradouroCobra) > 0 ? *m_chaves.idLogradouroCobra : 0;
    // isHidden asks whether the list itself was hidden, as MostraConcorrente does. isVisible would
    // also be false when another tab is in front, and would then lose the competitor.
    if (cbbConcorrente->isHidden())
        d.idConcorrente = 0;
    d.idCarencia = idCarencia;
    d.nnAssinaturaEletronica = qMax(d.nnAssinaturaEletronica, 0);
    d.pessoaJuridica = Titular->PessoaJuridica();
    // Digits only: "123.456.789-09" becomes "12345678909".
    d.cdCPFTitular = util::RetornaNumeros(Titular->EdtCPF->text());
    return d;
}

// Sets the starting values of a new contract. The kind of holder is still open, so both person
// tabs are shown, with the natural person in front.
void TCamposContrato::PreparaInclusao(const QDate &hoje)
{
    Titular->PgcPessoa->setTabVisible(0, true);
    Titular->PgcPessoa->setTabVisible(1, true);
    Titular->PgcPessoa->setCurrentIndex(0);
    EdtDtAdesao->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EdtHora->setText(QStringLiteral("00:00"));
    // Ninety days are counted, not three months: 10/01/2025 gives 10/04/2025, but 01/03/2025 gives
    // 30/05/2025.
    EdtDtCarencia->setText(hoje.addDays(90).toString(QStringLiteral("dd/MM/yyyy")));
    CobraEmCasa();
    for (QLabel *l : {lblRepresentante, lblCobrador, lblDtAtualizado})
        l->clear();
    // Day d is at index d - 1, so an inclusion on the 15th selects index 14. The list is then
    // locked on that day.
    CmbDdVencimento->setCurrentIndex(hoje.day() - 1);
    CmbDdVencimento->setEnabled(false);
    *m_chaves.idLogradouroReside = *m_chaves.idLogradouroCobra = 0;
    // Resets the lists and the district texts but not the street ids, which is why those are
    // zeroed separately just before.
    LimpaEnderecos();
    MontaConvenios(0, true);
    Titular->LSVContatos->clear();
    Titular->LSVEnderecos->clear();
}

void TCamposContrato::MontaListas(int idBanco)
{
    using L = contrato::ListaContrato;
    // These lists are built here without a contract; Mostra later rebuilds the reasons, publicity,
    // agreements and bank around the contract's own values.
    MontaLista(CmbFilial, L::Filiais);
    MontaLista(CmbMotivoCompra, L::MotivosCompra);
    MontaLista(CmbUltimaPublicidade, L::Publicidades);
    MontaLista(cbbConcorrente, L::Concorrentes);
    MontaLista(CmbStatus, L::Status);
    MontaLista(CmbTipo, L::Tipos);
    MontaConvenios(0, false);
    MontaBanco(idBanco);
}

// Fills a list from its definition and settles the selection. With a key and `ausenteNenhum`, the
// selection is whatever the key search returns; otherwise a list left without a selection takes
// its first entry, and an empty list stays unselected.
void TCamposContrato::MontaLista(QComboBox *cbb, contrato::ListaContrato qual, int chave, bool ausenteNenhum)
{
    const contrato::ListaEscolha l = contrato::Lista(qual);
    ui::MontaCbbNaChave(cbb, l.sql, l.chave, l.texto, l.primeiro, chave);
    if (chave > 0 && ausenteNenhum)
        cbb->setCurrentIndex(ui::CbbIndiceDoObjeto(cbb, chave));
    else if (cbb->currentIndex() < 0 && cbb->count() > 0)
        cbb->setCurrentIndex(0);
}

// The bank is passed on only for boleto or when no payment kind is chosen, since itemIndex is then
// 0 or -1. For debit, index 1, the list is built with key 0.
void TCamposContrato::MontaBanco(int idBanco)
{
    MontaLista(cmbBancoBoleto, contrato::ListaContrato::BancosBoleto, rgTipoPagamento->itemIndex() <= 0 ? idBanco : 0);
}

// An inclusion offers the ConveniosVigentes list; an existing contract uses Convenios.
void TCamposContrato::MontaConvenios(int idConvenio, bool inclusao)
{
    MontaLista(CmbConvenio, inclusao ? contrato::ListaContrato::ConveniosVigentes : contrato::ListaContrato::Convenios,
               idConvenio);
}

// Brings the collector's field, button and id in line with the box. It runs on the user's click
// and also after Mostra and PreparaInclusao.
void TCamposContrato::CobraEmCasa()
{
    const bool emCasa = ChbFlCobraEmCasa->isChecked();
    // The collector is picked through its button (shown by permission), so the button follows the field.
    edtFuncionarioCobrador->setEnabled(emCasa);
    btnFuncionarioCobrador->setEnabled(emCasa);
    if (!emCasa) {
        // Name and id are cleared together, because the id is what gets saved: clearing the text
        // alone would leave the contract tied to a collector no longer shown.
        edtFuncionarioCobrador->clear();
        *m_chaves.idFuncionarioCobrador = 0;
    }
    // Last, so that the colour is worked out from the field's new enabled state.
    ui::CorDoCampo(edtFuncionarioCobrador);
}

// Shows the competitor only for contract types that use it. The list goes back to its first entry
// before it is hidden, so an earlier choice does not reappear when the type changes again.
void TCamposContrato::MostraConcorrente()
{
    const bool exibe = contrato::TipoExibeConcorrente(ui::CbbChave(CmbTipo));
    if (!exibe)
        cbbConcorrente->setCurrentIndex(0);
    // The list type is spelled out because the three widgets have different classes and no common
    // type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{cbbConcorrente, btnConcorrente, lblConcorrente})
        w->setVisible(exibe);
}

// ------------------------------------------------------------------------------------------------ addresses

TCamposContrato::LadoEndereco TCamposContrato::lado(bool reside) const
{
    // The lists are in level order, 0 state, 1 city, 2 district, 3 street, which montaNivel and
    // cascata use as indexes. The struct is a copy, but its pointers lead to the real widgets and
    // to the creator's street id.
    if (reside)
        return {{cmbEstadoReside, cmbCidadeReside, cmbBairroReside, cmbLogradouroReside}, EdtCepReside, m_chaves.idLogradouroReside,
                {edtDistritoReside, edtCidadeDistritoReside, edtEstadoDistritoReside}};
    return {{cmbEstadoCobra, cmbCidadeCobra, cmbBairroCobra, cmbLogradouroCobra}, EdtCepCobra, m_chaves.idLogradouroCobra,
            {edtDistritoCobra, edtCidadeDistritoCobra, edtEstadoDistritoCobra}};
}

// One list: the states always; a child its placeholder alone while nothing is chosen above it, else the
// children of the parent; then the given id, when above 0.
void TCamposContrato::montaNivel(bool reside, int nivel, int id)
{
    const contrato::ListaEscolha n = contrato::NivelEndereco(nivel);
    QComboBox *cbb = lado(reside).listas[nivel];
    if (nivel == 0) {
        ui::MontaCbbNaChave(cbb, n.sql, n.chave, n.texto, n.primeiro, id);
        return;
    }
    // The parent is read from its list, not passed in, so the levels have to be filled from the
    // top down.
    const int idPai = ui::CbbChave(lado(reside).listas[nivel - 1]);
    if (idPai <= 0) {
        // The placeholder gets key 0, which makes the next level down see no parent and show its
        // own placeholder as well.
        cbb->clear();
        cbb->addItem(n.primeiro, 0);
        cbb->setCurrentIndex(0);
        return;
    }
    // The parent's id is bound as `pai` in the level's query, which limits the list to that
    // parent's children.
    ui::MontaCbbNaChave(cbb, n.sql, n.chave, n.texto, n.primeiro, id, {{QStringLiteral("pai"), idPai}});
}

// A choice refills the levels below it; a street gives its CEP and becomes the side's street. A residence
// choice is copied to the billing address by id.
void TCamposContrato::cascata(bool reside, int nivel)
{
    // Choosing a city, level 1, refills the districts of that city; the street list then finds no
    // district chosen and keeps only its placeholder.
    const LadoEndereco l = lado(reside);
    for (int abaixo = nivel + 1; abaixo < 4; ++abaixo)
        montaNivel(reside, abaixo, 0);
    if (nivel == 3) {
        const int id = ui::CbbChave(l.listas[3]);
        *l.idLogradouro = qMax(id, 0);
        // With the placeholder chosen, the id is 0 or less and an empty address is used, which
        // clears the CEP and the district texts.
        const contrato::EnderecoDoLogradouro e = id > 0 ? contrato::EnderecoLogradouro(id) : contrato::EnderecoDoLogradouro();
        l.cep->setText(e.cdCEP);
        mostraDistrito(reside, e);
    } else {
        // A choice above the street empties the district texts. The street id is left alone here,
        // and Dados ignores it until a street is chosen again.
        mostraDistrito(reside, contrato::EnderecoDoLogradouro());
    }
    if (reside) {
        // The billing list takes the same key and then refills its own lower levels. That inner
        // call has `reside` false, so it does not copy further and the recursion stops after one
        // step.
        ui::PosicionaCbb(lado(false).listas[nivel], qMax(ui::CbbChave(l.listas[nivel]), 0));
        cascata(false, nivel);
    }
}

// The side's street loaded: its CEP, and every list refilled down to it.
void TCamposContrato::CarregaLogradouro(bool reside)
{
    // Reads the street from the creator's integer, so that must be set before the call. Uses
    // montaNivel and not cascata, so loading the residence leaves the billing side untouched.
    const LadoEndereco l = lado(reside);
    const contrato::EnderecoDoLogradouro e = contrato::EnderecoLogradouro(*l.idLogradouro);
    l.cep->setText(e.cdCEP);
    mostraDistrito(reside, e);
    // Goes from state to district because each level looks up its parent's selected key; the
    // street comes last with its own id.
    for (int nivel = 0; nivel < 3; ++nivel)
        montaNivel(reside, nivel, e.ids[nivel]);
    montaNivel(reside, 3, *l.idLogradouro);
}

// Writes the three read-only texts in the order in which `lado` lists them; an empty address
// clears them.
void TCamposContrato::mostraDistrito(bool reside, const contrato::EnderecoDoLogradouro &e)
{
    const LadoEndereco l = lado(reside);
    l.distrito[0]->setText(e.nmDistrito);
    l.distrito[1]->setText(e.nmCidade);
    l.distrito[2]->setText(e.sgEstado);
}

void TCamposContrato::LimpaEnderecos()
{
    for (bool reside : {true, false})
        mostraDistrito(reside, contrato::EnderecoDoLogradouro());
    // Top down on purpose: once the state is back at key 0, each lower level finds no parent and
    // falls to its placeholder. Starting at the street would still find the old district chosen.
    for (bool reside : {true, false})
        for (int nivel = 0; nivel < 4; ++nivel)
            montaNivel(reside, nivel, 0);
}

// Applies the XML answer of a CEP lookup to both address sides; an answer marked as an error
// changes nothing.
void TCamposContrato::AplicaCEP(const QDomElement &raiz)
{
    if (raiz.firstChildElement(QStringLiteral("erro")).text() == QLatin1String("true"))
        return;
    const struct { QComboBox *reside, *cobra; const char *campo; } niveis[] = {
        {cmbEstadoReside, cmbEstadoCobra, "uf"},
        {cmbCidadeReside, cmbCidadeCobra, "localidade"},
        {cmbLogradouroReside, cmbLogradouroCobra, "logradouro"},
        {cmbBairroReside, cmbBairroCobra, "bairro"}};
    for (const auto &n : niveis) {
        // Looks the text up among the entries the list already holds, matching the whole text and
        // its case. If it is not found, the index is -1 and the residence list shows no selection.
        n.reside->setCurrentIndex(n.reside->findText(raiz.firstChildElement(QString::fromLatin1(n.campo)).text()));
        // The billing side follows by key, not by text; a residence list without a selection
        // passes 0.
        ui::PosicionaCbb(n.cobra, qMax(ui::CbbChave(n.reside), 0));
    }
}
