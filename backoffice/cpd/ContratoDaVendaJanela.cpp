/*
 * Fills the contract window from a pre-contract sale. AbreContratoDaVenda finds or creates the
 * window, hands it to the review, reads the sale through the review's fields, derives the prepared
 * values and then takes one of two paths: a new contract in include mode, or the sale's existing
 * contract loaded and put in alter mode. Both paths share the payment and holder helpers, which
 * write straight into the window's members. Order matters in them: an id is stored before the
 * argument-less Retorna method that goes with it runs, and the holder is settled before the
 * waiting period.
 */
#include "backoffice/cpd/ContratoDaVendaJanela.h"

#include "backoffice/atendimento/ConversaoVenda.h"
#include "backoffice/cpd/frmVisualizaPreContrato.h"
#include "contracts/form/CamposContrato.h"
#include "contracts/form/PaginaTitularContrato.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/ui/Listas.h"
#include "core/ui/RadioGrupo.h"
#include "core/util/FormatosBR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace cpd {

namespace {

// The holder of the sale becomes the window's holder; a refusal is shown and the sale's own person kept.
void contratoVendaTitular(TfrmCadastroDeContrato &c, const atendimento::TVendaContrato &v)
{
    int id = 0;
    // A DbError leaves id at 0, so a failed lookup and an answer of zero or less end in the same
    // fallback, and the preparation goes on.
    try {
        id = atendimento::TitularDaVenda(v.idVenda);
    } catch (const db::DbError &e) {
        Local->MSG_OK(e.message(), true);
    }
    c.idPessoa = id > 0 ? id : v.idPessoa;
}

void contratoVendaPagamento(TfrmCadastroDeContrato &c, const atendimento::TPreparoContrato &p)
{
    // A negative index leaves the due day as the window has it, and a false boleto does the same
    // for the payment type; the home collection box and the signature choice are overwritten
    // either way.
    if (p.idxVencimento >= 0)
        c.Campos->CmbDdVencimento->setCurrentIndex(p.idxVencimento);
    if (p.boleto)
        c.Campos->rgTipoPagamento->setItemIndex(0);
    c.Campos->ChbFlCobraEmCasa->setChecked(p.domicilio);
    c.Campos->rgAssinaturaEletronicaToken->setItemIndex(p.idxAssinatura);
}

// The holder shown by kind, then the waiting period: a promotion's date first, the holder's age rule after.
void contratoVendaTitularECarencia(TfrmCadastroDeContrato &c, const atendimento::TVendaContrato &v, const atendimento::TPreparoContrato &p,
                      const QDate &nascimento)
{
    if (v.flPessoaFisica)
        c.RetornaPessoaFisica();
    else
        c.RetornaPessoaJuridica();
    if (p.zeraCarencia) {
        c.flZerarCarenciaPromocaoAtendimentoPreContrato = true;
        c.Campos->EdtDtCarencia->setText(p.dtCarencia);
    }
    if (v.flPessoaFisica)
        c.ConfiguraDtCarenciaTitular(nascimento);
}

// The contract type of the sale's type, so that the holder's waiting period follows its rules.
void contratoVendaTipo(TfrmCadastroDeContrato &c, const atendimento::TVendaContrato &v)
{
    if (v.idTipoContrato <= 0)
        return;
    ui::PosicionaCbb(c.Campos->CmbTipo, v.idTipoContrato);
    c.Campos->MostraConcorrente();
}

// The address typed in the sale: its registered street for residence and billing, with the number,
// complement and reference point; a street not found is left for the user, who is told what was typed.
void contratoVendaEndereco(TfrmCadastroDeContrato &c, const atendimento::TVendaContrato &v)
{
    const int rua = v.LogradouroDoContrato();
    // An id of zero or less is stored as well, so a reused window does not keep the street id of
    // an earlier contract.
    c.idLogradouroReside = rua;
    c.RetornaLogradouroReside();
    c.idLogradouroCobra = rua;
    c.RetornaLogradouroCobra();
    c.Campos->EdtNnReside->setText(v.nnNumero);
    c.Campos->EdtDsComplementoReside->setText(v.dsComplemento);
    c.Campos->edtPontoRefReside->setText(v.dsPontoRef);
    // Each billing field falls back to its residence value by itself. With residence number "120"
    // and complement "Casa 2", a sale that gives only the billing number "45" ends with "45" and
    // "Casa 2" for billing.
    c.Campos->EdtNnCobra->setText(v.nnNumeroCobra.isEmpty() ? v.nnNumero : v.nnNumeroCobra);
    c.Campos->EdtDsComplementoCobra->setText(v.dsComplementoCobra.isEmpty() ? v.dsComplemento : v.dsComplementoCobra);
    c.Campos->edtPontoRefCobra->setText(v.dsPontoRefCobra.isEmpty() ? v.dsPontoRef : v.dsPontoRefCobra);
    const QString digitado = v.EnderecoDigitado();
    if (rua <= 0 && !digitado.isEmpty())
        Local->MSG_OK(QStringLiteral("O endereço da venda não foi encontrado no cadastro de logradouros:\r%1\r"
                                     "Escolha o logradouro na página Endereços antes de gravar o contrato.")
                          .arg(digitado));
}

void contratoVendaInclui(TfrmCadastroDeContrato &c, const atendimento::TVendaContrato &v, const atendimento::TPreparoContrato &p)
{
    // Include mode is entered before any value is written, so what follows lands in the new
    // contract.
    c.tbtIncluiClick();
    c.PGC->setCurrentIndex(1);
    c.idVenda = v.idVenda;
    c.cdCPFVenda = v.cdCPF.trimmed();
    c.EdtDtAdesao->setText(p.dtAdesao);
    c.Campos->EdtHora->setText(p.hora);
    c.Campos->rgAssinaturaEletronicaToken->setItemIndex(p.idxAssinatura);
    c.idFuncionario = v.idFuncionario;
    c.Campos->edtFuncionario->setText(v.Funcionario);
    c.EdtCdContrato->setText(p.cdContrato);
    c.Campos->EdtDsObservacao->setText(p.dsObservacao);
    c.idFilial = v.idFilial;
    c.RetornaFilial();
    c.idMotivoCompra = v.idMotivoCompra;
    c.RetornaMotivoCompra();
    c.idUltimaPublicidade = v.idUltimaPublicidade;
    c.RetornaUltimaPublicidade();
    contratoVendaTipo(c, v);
    contratoVendaEndereco(c, v);
    contratoVendaPagamento(c, p);
    // The due day was chosen by contratoVendaPagamento just above; from here the user cannot
    // change it in the combo.
    c.isAlteraVencimento = false;
    c.Campos->CmbDdVencimento->setEnabled(false);
    c.Campos->MontaConvenios(v.idConvenio, true);
    contratoVendaTitular(c, v);
    // A new contract takes the birth date from the sale, while the alter path reads it from the
    // window's holder page.
    contratoVendaTitularECarencia(c, v, p, v.dtNascimento);
}

void contratoVendaAltera(TfrmCadastroDeContrato &c, const atendimento::TVendaContrato &v, const atendimento::TPreparoContrato &p,
            int idContratoVenda)
{
    c.EdtDtAdesao->setText(p.dtAdesao);
    c.Campos->EdtHora->setText(p.hora);
    c.isRenovacao = p.renovacao;
    // With no contract id from the sale, ChaveID stays as the window had it, and MontaQry loads by
    // that state. The id and isRenovacao are therefore set before the load.
    if (idContratoVenda > 0)
        c.ChaveID = idContratoVenda;
    c.MontaQry(true);
    if (!c.QRY || !c.QRY->active() || c.QRY->isEmpty()) {
        // Without the contract there is nothing to alter: the window is left as it is.
        Local->MSG_OK(QStringLiteral("Contrato de PROMOÇÃO(PEA) E/OU RENOVAÇÃO não encontrado!"));
        return;
    }
    c.PGC->setCurrentIndex(1);
    c.tbtAlteraClick();
    c.Campos->CmbDdVencimento->setEnabled(false);
    c.isAlteraVencimento = false;
    c.idFuncionario = v.idFuncionario;
    c.idVenda = v.idVenda;
    c.Campos->edtFuncionario->setText(v.Funcionario);
    contratoVendaPagamento(c, p);
    // Taken from the loaded contract before contratoVendaTitular replaces the window's holder, so
    // the death date looked up next is that of the holder on record, not of the person the sale
    // brings. Without the field the id is 0.
    const int titularAtual = c.QRY->hasField(QStringLiteral("idPessoa")) ? c.QRY->value(QStringLiteral("idPessoa")).toInt() : 0;
    c.TitularFalecidoPreContrato =
        !db::Volte(QStringLiteral("select dtFalecimento from tbgPessoaFisica where idPessoa = :p"), QStringLiteral("dtFalecimento"),
                   {{QStringLiteral("p"), titularAtual}})
             .isNull();
    contratoVendaTitular(c, v);
    contratoVendaTitularECarencia(c, v, p, formatos::lerData(c.Campos->Titular->EdtNascimento->text()));
}

} // namespace

TfrmCadastroDeContrato *JanelaDeContratoAbaixo(int top)
{
    auto *c = mdi::UltimaJanela<TfrmCadastroDeContrato>(
        {QStringLiteral("Cadastro de Contratos"), QStringLiteral("Cadastro de Contratos - JANELA AUXILIAR")});
    if (!c) {
        c = new TfrmCadastroDeContrato();
        // This title is one of the two searched for above, which lets the next call find and reuse
        // this window.
        c->setWindowTitle(QStringLiteral("Cadastro de Contratos"));
        Local->MostraForm(c, false);
    }
    mdi::PosicionaAbaixo(c, top);
    return c;
}

TfrmCadastroDeContrato *AbreContratoDaVenda(int top, TfrmVisualizaPreContrato &visor, int idOperacao, int idContratoVenda)
{
    TfrmCadastroDeContrato *c = JanelaDeContratoAbaixo(top);
    // Handed over before the preparation, so the review already has the window when the alter path
    // returns early because the contract was not found.
    visor.AdotaJanelaContrato(c);

    const atendimento::TVendaContrato v =
        atendimento::TVendaContrato::De([&visor](const QString &campo) { return visor.Campo(campo); });
    const atendimento::TPreparoContrato p = atendimento::PreparaContrato(v, idOperacao);
    if (atendimento::VendaAlteraContrato(idOperacao))
        contratoVendaAltera(*c, v, p, idContratoVenda);
    else
        contratoVendaInclui(*c, v, p);
    return c;
}

} // namespace cpd
