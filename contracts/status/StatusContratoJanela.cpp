/*
 * Connects the contract window's status buttons to the database work and paints its header for the
 * remission. LigaStatusContrato creates the handler and hooks it up; from then on each click runs
 * permission and state checks, asks the user, and only then calls the function that opens the
 * transaction. The status shown changes only after that function has succeeded. The window `f` is
 * the shared state: it supplies the contract, the status on screen and the header, and receives
 * the reason chosen in the dialog.
 */
#include "contracts/status/StatusContratoJanela.h"
#include "contracts/contrato/ArquivosContrato.h"
#include "contracts/contrato/JanelaContrato.h"
#include "contracts/contrato/TitularContrato.h"
#include "contracts/status/CancelamentoContrato.h"
#include "contracts/status/frmAlteraStatusDoContrato.h"
#include "core/Local.h"
#include "core/db/DbError.h"
#include "core/ui/MessageSink.h"
#include "core/util/FormatosBR.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

namespace contrato {

namespace {

const QString kSemPermissaoStatus = QStringLiteral("Sem permissão para alterar o status do contrato!");

} // namespace

// As a child of the window's widget this object is deleted with it. `f` is not owned and must stay
// valid as long as the buttons can be clicked.
TStatusContratoJanela::TStatusContratoJanela(JanelaContrato *janela) : QObject(janela->Widget()), f(janela) {}

// The status on the page, not one read from the database; the "already cancelled" and "already
// active" checks compare with it.
int TStatusContratoJanela::statusEscolhido() const
{
    return f->StatusEscolhido();
}

void TStatusContratoJanela::mostraStatus(int idStatus)
{
    f->MostraStatus(idStatus);
}

// Fills the dialog before running it modally. `flCancelamento` tells it the operation: 0
// activation, 1 cancellation, 2 suspension, 3 deactivation. An empty `rotuloMotivo` leaves the
// dialog's own label. The caller owns `dlg`, so it can still read the description, reason and
// attachments after the dialog closes.
bool TStatusContratoJanela::confirmaNoDialogo(TfrmAlteraStatusDoContrato &dlg, const QString &titulo,
                                              const QString &rotuloMotivo, int flCancelamento)
{
    dlg.LblTitulo->setText(titulo);
    if (!rotuloMotivo.isEmpty())
        dlg.lblMotivoCancelamento->setText(rotuloMotivo);
    dlg.ChaveId = f->Mostrado().idContrato;
    dlg.flCancelamento = flCancelamento;
    return dlg.exec() == QDialog::Accepted;
}

// Checks run first and each one stops with its own message; then come the question, the dialog and
// CancelaContrato. Nothing is written to the database before the dialog is accepted.
void TStatusContratoJanela::btnCancelarContratoClick()
{
    // A copy taken once, so the id and cycle dates used at the end are the ones that were checked,
    // even though dialogs run in between.
    const ContratoNaJanela c = f->Mostrado();
    const int id = c.idContrato;
    if (!Local->TemPermissao(kOpStatusContrato)) {
        Local->MSG_OK(kSemPermissaoStatus, true);
        return;
    }
    // This permission lifts two checks only: the cemetery contract with events, and the
    // effectuated contract with overdue invoices. An already cancelled contract or an open fine
    // stops every user.
    const bool comPendencias = Local->TemPermissao(kOpCancelaComPendencias);
    if (!comPendencias && ContaEventosContratoCemiterio(id)) {
        Local->MSG_OK(QStringLiteral("O CONTRATO NÃO PODE SER CANCELADO POIS O MESMO POSSUI UM CONTRATO DO CEMITÉRIO E "
                                     "ESSE POSSUI INUMAÇÃO."),
                      true);
        return;
    }
    if (StatusCancelado(statusEscolhido())) {
        Local->MSG_OK(QStringLiteral("Operação bloqueada! O contrato já está Cancelado."), true);
        return;
    }
    if (MultaDoCancelamento(id) == MultaContratual::Aberta) {
        Local->MSG_OK(kMsgCancelamentoPendente, true);
        return;
    }
    // Both conditions are needed: with one paid invoice and a single overdue one the cancellation
    // goes on, with two overdue ones it stops. A contract that never paid is not held back by its
    // debts.
    if (!comPendencias && PossuiMensalidadePaga(id) && PossuiFaturasAbertasVencidas(id)) {
        Local->MSG_OK(QStringLiteral("Contrato EFETIVADO com mais de UMA FATURA ABERTA não pode ser CANCELADO."), true);
        return;
    }
    // Only a notice. The agreements are cancelled later, inside the cancellation's transaction, so
    // answering no to the next question leaves them active.
    if (!AcordosAtivos(id).isEmpty())
        Local->MSG_OK(QStringLiteral("Este contrato possui ACORDOS ATIVOS que serão cancelados automaticamente após o "
                                     "cancelamento do contrato."));
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente mudar o status do contrato para CANCELADO?")) != mrYes)
        return;
    TfrmAlteraStatusDoContrato dlg(f->Widget());
    if (!confirmaNoDialogo(dlg, QStringLiteral("Cancelamento de Contrato"), QStringLiteral("Motivo de Cancelamento:"), 1))
        return;
    f->DefineMotivoCancelamento(dlg.idMotivoCancelamento);

    PedidoCancelamento p;
    p.idContrato = id;
    p.dsDescricao = dlg.Descricao();
    p.idMotivoCancelamento = dlg.idMotivoCancelamento;
    // The window holds the cycle as text. These dates decide whether a death falls in the cycle,
    // so they must be the ones of the contract being cancelled.
    p.dtInicioCiclo = formatos::lerData(c.dtInicioCiclo);
    p.dtFimCiclo = formatos::lerData(c.dtFimCiclo);
    // The dialog has already put these files in storage; the request carries just their names and
    // sizes for the database.
    for (const auto &a : dlg.AnexosNovos())
        p.arquivos << ArquivoEvento{a.nmArquivo, a.dsTamanho};
    // Database failures come back as `ok` false with a message, which is why there is no catch
    // here, unlike in the other buttons.
    const ResultadoCancelamento r = CancelaContrato(Local->Sessao(), p);
    if (r.ok) {
        // The page shows the cancellation's files at once.
        f->AtualizaPagina(PaginaJanela::Outros);
        // With a death in the cycle novoStatus is not set and would show as 0, so the page keeps
        // its status.
        if (!r.falecimentoNoCiclo)
            mostraStatus(r.novoStatus);
    } else {
        // Nothing of the cancellation was kept, so the protocol files sent for it leave storage too.
        for (const auto &a : dlg.AnexosNovos()) {
            // The try is inside the loop, so one file that cannot be deleted does not keep the
            // others from being tried.
            try {
                ExcluiArquivoContrato(Local->Armazenamento(), PastaProtocoloCancelamento(), a.nmArquivo);
            } catch (const std::exception &) {
                // Storage out of reach: the file stays behind, the cancellation's own message says enough.
            }
        }
    }
    // Runs for success and failure alike, after the page and the storage have been dealt with.
    for (const MensagemStatus &m : r.mensagens)
        Local->MSG_OK(m.texto, m.erro);
}

// Shared gate of activation and suspension; on true `evento` holds the type and status to apply.
// `verbo` and `jaEsta` only complete the messages, as in "NÃO PODE SER ATIVADO" and "já está
// ativo".
bool TStatusContratoJanela::eventoDaMudanca(const QString &dsEvento, const QString &verbo, const QString &jaEsta,
                                            EventoDeStatus &evento)
{
    // Looked up first but reported only after the permission check, so a user without permission
    // gets the permission message and not the one about a missing event.
    const bool existe = m_eventos.busca(dsEvento, evento);
    if (!Local->TemPermissao(kOpStatusContrato)) {
        Local->MSG_OK(kSemPermissaoStatus);
        return false;
    }
    if (!existe) {
        Local->MSG_OK(QStringLiteral("O CONTRATO NÃO PODE SER %1!\rNão foi encontrado um Evento com o nome de '%2'")
                          .arg(verbo, dsEvento),
                      true);
        return false;
    }
    // Compares with the status the event would set, so the check follows cntEvento and needs no
    // status number in the code.
    if (evento.idStatus == statusEscolhido()) {
        Local->MSG_OK(QStringLiteral("Operação bloqueada! O contrato já está %1.").arg(jaEsta));
        return false;
    }
    return true;
}

// Asks for no reason: the label stays as the dialog has it, and the reason in the window goes to
// 0. Activation leaves agreements alone, hence the false passed below.
void TStatusContratoJanela::btnAtivarContratoClick()
{
    EventoDeStatus evento;
    if (!eventoDaMudanca(QStringLiteral("Ativação de Contrato"), QStringLiteral("ATIVADO"), QStringLiteral("ativo"), evento))
        return;
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente mudar o status do contrato para ATIVO?")) != mrYes)
        return;
    TfrmAlteraStatusDoContrato dlg(f->Widget());
    f->DefineMotivoCancelamento(0);
    if (!confirmaNoDialogo(dlg, QStringLiteral("Ativação de Contrato"), QString(), 0))
        return;
    try {
        // The status is shown only when the change returns normally; an exception skips both this
        // and the success message.
        mostraStatus(MudaStatusPorEvento(Local->Sessao(), f->Mostrado().idContrato, evento, dlg.Descricao(), false));
        Local->MSG_OK(QStringLiteral("O contrato foi Ativado!"));
    } catch (const db::DbError &e) {
        Local->MSG_OK(e.message(), true);
    }
}

// Follows the cancellation's path with fewer checks: no cemetery or fine check, and no permission
// that lifts the rule on overdue invoices.
void TStatusContratoJanela::btnSuspenderContratoClick()
{
    EventoDeStatus evento;
    if (!eventoDaMudanca(QStringLiteral("Suspensão de Contrato"), QStringLiteral("SUSPENSO"), QStringLiteral("Suspenso"),
                         evento))
        return;
    const int id = f->Mostrado().idContrato;
    if (PossuiMensalidadePaga(id) && PossuiFaturasAbertasVencidas(id)) {
        Local->MSG_OK(QStringLiteral("Contrato EFETIVADO com mais de UMA FATURA ABERTA não pode ser SUSPENSO."));
        return;
    }
    if (!AcordosAtivos(id).isEmpty())
        Local->MSG_OK(QStringLiteral("Este contrato possui ACORDOS ATIVOS que serão cancelados automaticamente após a "
                                     "suspensão do contrato."));
    if (Local->MSG_SIM_NAO(QStringLiteral("Deseja realmente mudar o status do contrato para SUSPENSO?")) != mrYes)
        return;
    TfrmAlteraStatusDoContrato dlg(f->Widget());
    f->DefineMotivoCancelamento(0);
    if (!confirmaNoDialogo(dlg, QStringLiteral("Suspensão de Contrato"), QStringLiteral("Motivo de Suspensão:"), 2))
        return;
    try {
        int acordos = 0;
        const int status = MudaStatusPorEvento(Local->Sessao(), id, evento, dlg.Descricao(), true, &acordos);
        // One message per cancelled agreement: three agreements show three, none shows nothing.
        // The count arrives only after the commit, so no message precedes a rollback.
        for (int i = 0; i < acordos; ++i)
            Local->MSG_OK(QStringLiteral("Acordo cancelado!"));
        mostraStatus(status);
        Local->MSG_OK(QStringLiteral("O Contrato foi Suspenso!"));
    } catch (const db::DbError &e) {
        Local->MSG_OK(e.message(), true);
    }
}

// Has its own permission, apart from the other status buttons, and no yes/no question: accepting
// the dialog is the confirmation.
void TStatusContratoJanela::btnDesativarContratoClick()
{
    if (!Local->TemPermissao(kOpDesativaContrato)) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO!!!\r\rVOCÊ NÃO POSSUI PERMISSÃO PARA 'DESATIVAR' CONTRATOS.\r\r"
                                     "Solicite a desativação deste contrato a um usuário com essa permissão."));
        return;
    }
    TfrmAlteraStatusDoContrato dlg(f->Widget());
    if (!confirmaNoDialogo(dlg, QStringLiteral("Desativação de Contrato"), QStringLiteral("Motivo da Desativação:"), 3))
        return;
    f->DefineMotivoCancelamento(dlg.idMotivoCancelamento);
    try {
        DesativaContrato(Local->Sessao(), f->Mostrado().idContrato, dlg.Descricao(), dlg.idMotivoCancelamento);
        Local->MSG_OK(QStringLiteral("O contrato foi desativado!"));
    } catch (const db::DbError &) {
        // Shows a fixed text in place of the database's message, unlike activation and suspension.
        Local->MSG_OK(QStringLiteral("Erro ao tentar desativar contrato!"), true);
    }
}

// The label's text serves as the current state, so "SIM" and "NÃO" must be written exactly as they
// are compared. With any other text neither direction counts as already set, and the question is
// asked.
void TStatusContratoJanela::alteraPlanoFuncionario(bool permite)
{
    QLabel *rotulo = f->RotuloPlanoFuncionario();
    if (rotulo->text() == (permite ? QStringLiteral("SIM") : QStringLiteral("NÃO"))) {
        Local->MSG_OK(permite ? QStringLiteral("Contrato Já Permite a Baixa em caso de Carreira Inativa")
                              : QStringLiteral("Contrato Já Não Permite a Baixa em caso de Carreira Inativa"));
        return;
    }
    if (Local->MSG_SIM_NAO(permite ? QStringLiteral("Deseja habilitar a Baixa de Plano Funcionário para Carreira Inativa?")
                                   : QStringLiteral("Deseja desabilitar a Baixa de Plano Funcionário para Carreira Inativa?"))
        != mrYes)
        return;
    try {
        AlteraPlanoFuncionario(Local->Sessao(), f->Mostrado().idContrato, permite);
        // Changed only after the commit; on failure the label still tells the old state, and the
        // next click compares with that.
        rotulo->setText(permite ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
    } catch (const db::DbError &) {
        Local->MSG_OK(permite ? QStringLiteral("Erro ao habilitar") : QStringLiteral("Erro ao desabilitar"), true);
    }
}

void TStatusContratoJanela::btnAtivaBaixaPlanoFuncionarioClick()
{
    alteraPlanoFuncionario(true);
}

void TStatusContratoJanela::btnDesativaPlanoFuncionarioClick()
{
    alteraPlanoFuncionario(false);
}

// Paints the header grey first and yellow only when the remission holds, so each early exit leaves
// it grey and a colour from an earlier contract does not linger.
bool TStatusContratoJanela::VerificaRemicao()
{
    f->PintaCabecalho(QColor(211, 211, 211));
    // The window has set its holder's death from the death-date field.
    const ContratoNaJanela c = f->Mostrado();
    // A contract still being included has no row to read. This exit is also why `incluindo` can
    // keep its default in the data below.
    if (c.incluindo || c.idContrato <= 0)
        return false;
    DadosRemicao d = LeDadosRemicao(Local->Sessao(), c.idContrato);
    // Whether there is a death date comes from the window's field, while the date itself comes
    // from the person registry; DecideRemicao needs both.
    d.temDataFalecimento = c.titularFalecido;
    if (!DecideRemicao(d))
        return false;
    f->PintaCabecalho(QColor(255, 255, 0));
    return true;
}

// Call it once per window: a second call would create another handler and run each click twice.
void LigaStatusContrato(JanelaContrato *janela)
{
    auto *s = new TStatusContratoJanela(janela);
    using B = BotaoJanela;
    const std::pair<B, void (TStatusContratoJanela::*)()> botoes[] = {
        {B::CancelarContrato, &TStatusContratoJanela::btnCancelarContratoClick},
        {B::AtivarContrato, &TStatusContratoJanela::btnAtivarContratoClick},
        {B::SuspenderContrato, &TStatusContratoJanela::btnSuspenderContratoClick},
        {B::DesativarContrato, &TStatusContratoJanela::btnDesativarContratoClick},
        {B::AtivaBaixaPlanoFuncionario, &TStatusContratoJanela::btnAtivaBaixaPlanoFuncionarioClick},
        {B::DesativaPlanoFuncionario, &TStatusContratoJanela::btnDesativaPlanoFuncionarioClick},
    };
    // A button the window does not have comes back null and is skipped. With `s` as the receiver,
    // Qt drops the connections when the handler is deleted.
    for (const auto &[botao, slot] : botoes)
        if (QAbstractButton *b = janela->Botao(botao))
            QObject::connect(b, &QAbstractButton::clicked, s, slot);
    // The window decides when to run the check. The lambda holds a bare pointer to `s`, valid
    // because `s` lives as long as the window's widget.
    janela->InstalaRemicao([s] { return s->VerificaRemicao(); });
}

} // namespace contrato
