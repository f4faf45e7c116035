// The contract window's pickers and dialogs: the holder, the streets and the residence postal code, the
// seller and the collector, the payment kind, and the contract's messages and history.
#include "contracts/form/frmCadastroDeContrato.h"
#include "contracts/contrato/ComandosContrato.h"
#include "contracts/contrato/RegrasContrato.h"
#include "contracts/contrato/TitularContrato.h"
#include "contracts/form/AcoesContrato.h"
#include "contracts/form/PaginaTitularContrato.h"
#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/DbError.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"
#include "registries/enderecos/frmCadastraCEP.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"

#include <QDomDocument>
#include <QLineEdit>

// ------------------------------------------------------------------------------------------------ holder

void TfrmCadastroDeContrato::RetornaPessoaFisica()
{
    cdCPF = Campos->CarregaTitular(idPessoa, false).value(QStringLiteral("cdcpf")).toString().trimmed();
    EdtDtFalecimentoChange();
    // The holder's name in red while the holder is in the waiting period.
    const QDate hoje = Local->DataServidor().date();
    QDate carencia = (OP == TOperacao::i || OP == TOperacao::a) ? formatos::lerData(Campos->EdtDtCarencia->text())
                                                                 : valor("dtCarencia").toDate();
    EdtPessoaFisica->setStyleSheet(carencia.isValid() && carencia > hoje ? QStringLiteral("color: red") : QString());
}

void TfrmCadastroDeContrato::RetornaPessoaJuridica()
{
    Campos->CarregaTitular(idPessoa, true);
}

void TfrmCadastroDeContrato::EdtPessoaFisicaRightButtonClick() { escolheTitular(false); }
void TfrmCadastroDeContrato::EdtPessoaJuridicaRightButtonClick() { escolheTitular(true); }

void TfrmCadastroDeContrato::escolheTitular(bool juridica)
{
    const int escolhido =
        Campos->Titular->EscolhePessoa(juridica, idPessoa, OP == TOperacao::i, Consulta, ui::CbbChave(Campos->CmbFilial));
    if (escolhido <= 0)
        return;
    idPessoa = escolhido;
    if (juridica)
        RetornaPessoaJuridica();
    else
        RetornaPessoaFisica();
    Campos->Titular->VerificaDocumentoEmOutrosContratos();
}

bool TfrmCadastroDeContrato::VerificaCPF_CNPJ()
{
    return Campos->Titular->VerificaCPF_CNPJ(valor("flPessoaFisica").toBool());
}

bool TfrmCadastroDeContrato::VerificaCEP()
{
    if (contrato::CEPCobrancaValido(Campos->EdtCepCobra->text()))
        return true;
    Local->MSG_OK(contrato::MensagemCEPCobranca());
    auto *f = new TfrmCadastraCEP();
    f->idLogradouro = idLogradouroCobra;
    f->setAttribute(Qt::WA_DeleteOnClose);
    if (Local->MostraForm(f, true) != 1)
        return false;
    Campos->EdtCepCobra->setText(f->TextoCEP());
    return true;
}

// ------------------------------------------------------------------------------------------------ addresses

void TfrmCadastroDeContrato::RetornaLogradouroReside() { Campos->CarregaLogradouro(true); }
void TfrmCadastroDeContrato::RetornaLogradouroCobra() { Campos->CarregaLogradouro(false); }

// A street chosen in the street registry: for residence it becomes the billing street too.
void TfrmCadastroDeContrato::escolheLogradouro(bool reside)
{
    const int id = contrato::EscolheLogradouroDoContrato(this, reside);
    if (id <= 0)
        return;
    (reside ? idLogradouroReside : idLogradouroCobra) = id;
    Campos->CarregaLogradouro(reside);
    (reside ? Campos->EdtNnReside : EdtNnCobra)->setFocus();
    if (reside) {
        idLogradouroCobra = id;
        Campos->CarregaLogradouro(false);
    }
}


// The residence postal code looked up: the choosers already filled take the state, city, street and
// district the service names; billing follows residence by id.
void TfrmCadastroDeContrato::EdtCepResideExit()
{
    if (OP != TOperacao::i && OP != TOperacao::a)
        return;
    const QString cep = Campos->EdtCepReside->text().trimmed();
    Campos->EdtCepCobra->setText(cep);
    if (util::RetornaNumeros(cep).size() != 8)
        return;
    ExecutaAcao([this, cep] { Campos->AplicaCEP(Local->GetCEPXML(cep)->documentElement()); });
}

// ------------------------------------------------------------------------------------------------ messages and history

namespace {

// Opens a contract dialog of another part of the program, by class name, for the contract.
void abreDialogoDoContrato(const QString &classe, int idContrato, QWidget *origem)
{
    if (!Telas::existe(classe))
        return;
    QWidget *w = Telas::cria(classe);
    // A window that refused itself while being created (it said why) is not shown.
    if (w->property("Valida").isValid() && !w->property("Valida").toBool()) {
        delete w;
        return;
    }
    w->setProperty("idContrato", idContrato);
    w->move(origem->mapToGlobal(QPoint(15, 15)));
    Local->MostraForm(w, true);
}

} // namespace

void TfrmCadastroDeContrato::MostraMensagensContrato()
{
    if (!QRY->active() || QRY->isEmpty() || OP == TOperacao::i || !ExibeMensagensContrato)
        return;
    ExibeMensagensContrato(valor("idContrato").toInt());
}

void TfrmCadastroDeContrato::TbtMensagensClick()
{
    if (QRY->active() && !QRY->isEmpty())
        abreDialogoDoContrato(QStringLiteral("TfrmMensagensNOVO"), valor("idContrato").toInt(), this);
}

void TfrmCadastroDeContrato::ToolButton1Click()
{
    if (QRY->active() && !QRY->isEmpty())
        abreDialogoDoContrato(QStringLiteral("TfrmHistoricoContrato"), valor("idContrato").toInt(), this);
}

// ------------------------------------------------------------------------------------------------ seller, payment kind

// The seller or the collector chosen from the active employees.
void TfrmCadastroDeContrato::escolheFuncionario(bool cobrador)
{
    auto *f = new TfrmListaFuncionarioAtivo();
    f->idFilial = ui::CbbChave(Campos->CmbFilial);
    if (Local->MostraForm(f, true) != 1 || !f->qry.active() || f->qry.isEmpty())
        return;
    const int id = f->qry.fieldByName(QStringLiteral("idFuncionario")).asInteger();
    const QString nome = f->qry.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed();
    (cobrador ? idFuncionarioCobrador : idFuncionario) = id;
    (cobrador ? Campos->edtFuncionarioCobrador : Campos->edtFuncionario)->setText(nome);
}

void TfrmCadastroDeContrato::AtualizaTipoPagamento(bool boleto, bool debito, bool recorrencia, bool CobrancaEmDomicio)
{
    try {
        contrato::AtualizaFormaPagamento(*Local, ChaveID, boleto, debito, recorrencia, CobrancaEmDomicio);
    } catch (const db::DbError &e) {
        Local->MSG_OK(QStringLiteral("ERRO\r") + e.message());
        return;
    }
    if (boleto || debito || recorrencia)
        Campos->rgTipoPagamento->setItemIndex(boleto ? 0 : debito ? 1 : 2);
    Campos->ChbFlCobraEmCasa->setChecked(CobrancaEmDomicio);
}
