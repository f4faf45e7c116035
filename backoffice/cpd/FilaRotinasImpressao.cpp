// The printing routines of the dispatch: booklets and boletos, cards, contract copies.
#include "backoffice/atendimento/ImpressaoSolicitacao.h"
#include "backoffice/cpd/ImpressaoFila.h"
#include "backoffice/cpd/frmSolicitacoesDasFiliais.h"
#include "backoffice/cpd/frmVisualizaSolicitacaoBoleto.h"
#include "contracts/cartoes/frmImpCartao.h"
#include "contracts/impressao/frmImpContrato.h"
#include "core/JanelasMdi.h"
#include "core/Local.h"
#include "core/ui/Avisos.h"
#include "core/ui/MessageSink.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <stdexcept>

namespace cpd {

bool EscolheDependentes(QString &idPessoas, const QString &NovosDependentes, bool Remarca, const QString &cdContrato, QWidget *pai)
{
    // idPessoas is both input and output: it preselects the persons and is rewritten only when the
    // dialog is accepted, so a cancelled choice leaves the caller's text untouched.
    TfrmEscolherDependentes dlg(pai);
    dlg.cdContrato = cdContrato.trimmed();
    dlg.idPessoas = atendimento::SeparaIdPessoas(idPessoas);
    dlg.NovosDependentes = NovosDependentes;
    dlg.flRemacar = Remarca;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    idPessoas = atendimento::JuntaIdPessoas(dlg.Escolhidos());
    return true;
}

std::function<void(report::Report &)> &ImpressoraCartaoFila()
{
    // The static lives for the whole run and is returned by reference, so a function assigned
    // through it serves later card printings too. It is empty until assigned.
    static std::function<void(report::Report &)> impressora;
    return impressora;
}

} // namespace cpd

namespace {

// Runs a routine's step; an error is shown and false returned (the routine then releases the request).
bool executa(const std::function<void()> &passo)
{
    // An exception ends only the step, not the routine, so callers still reach the code after it
    // that releases the request. Exceptions not derived from std::exception pass through.
    try {
        passo();
        return true;
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        return false;
    }
}

} // namespace

// Sends a boleto to its viewer and only checks a booklet. RemarcaAtendida matters just for the
// boleto, where it travels with the viewer; the booklet path never offers to record the
// attendance.
void TfrmSolicitacoesDasFiliais::ImprimeCarne(bool RemarcaAtendida)
{
    const std::optional<cpd::TLinhaFila> sel = LinhaSelecionada();
    if (!sel)
        return;
    const cpd::TLinhaFila linha = *sel;
    atendimento::CarneSolicitacao carne;
    if (!executa([&] { carne = atendimento::LeCarneSolicitacao(linha.idSolicitacao); }))
        return;
    if (!carne.achado) {
        Local->MSG_OK(QStringLiteral("A solicitação não tem carnê ou boleto informado."), true);
        return;
    }

    // A boleto whose references are wrong does not enter here: it falls through to the booklet
    // path, which works out the same error again, shows it and releases the request.
    if (!carne.flCarne && atendimento::ErroReferenciasCarne(carne.cdRefInicial, carne.cdRefFinal).isEmpty()) {
        // A boleto: the request goes to its window, with the contract below it; the queue closes.
        auto *visor = new TfrmVisualizaSolicitacaoBoleto();
        if (!EntregaAoVisor(visor, RemarcaAtendida)) {
            delete visor;
            return;
        }
        Local->MostraForm(visor, false);
        visor->lblContrato->setText(linha.cdContrato.trimmed());
        visor->lblTitular->setText(carne.nmPessoa);
        visor->lblInicial->setText(carne.cdRefInicial);
        visor->lblFinal->setText(carne.cdRefFinal);
        mdi::Posiciona(visor, 0, 0);
        // Sub-item 15 is idContrato in the row's order. The row was copied, so it can still be
        // read whatever happens to the list.
        AbreCadastroDeContrato(341, linha.Inteiro(15));
        close();
        return;
    }

    // A booklet is only checked here: the months against booklets and print-shop files already made.
    if (!AtendimentoSolicitacao(linha.idSolicitacao, true))
        return;
    const QString erro = atendimento::ErroReferenciasCarne(carne.cdRefInicial, carne.cdRefFinal);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        LSV->setFocus();
    } else {
        // The print-shop check runs only when the first check answers true. If either throws, the
        // message is shown and the release below still happens.
        executa([&] {
            const QString cd = linha.cdContrato.trimmed();
            if (atendimento::VerificaSeFoiImpressoViaQuorvane(*Local, TAvisos::Programa(), cd, carne.cdRefInicial, carne.cdRefFinal))
                atendimento::VerificaSeFoiImpressoViaGrafica(TAvisos::Programa(), cd, carne.cdRefInicial, carne.cdRefFinal);
        });
    }
    AtendimentoSolicitacao(linha.idSolicitacao, false);
}

// The persons are chosen and counted before the request is marked, so cancelling the dialog or
// choosing too many returns with nothing to release.
void TfrmSolicitacoesDasFiliais::ImprimeCartao(bool RemarcaAtendida)
{
    const std::optional<cpd::TLinhaFila> sel = LinhaSelecionada();
    if (!sel)
        return;
    const cpd::TLinhaFila linha = *sel;
    atendimento::CartaoSolicitacao cartao;
    if (!executa([&] { cartao = atendimento::LeCartaoSolicitacao(linha.idSolicitacao); }))
        return;
    QString idPessoas = atendimento::JuntaIdPessoas(cartao.idPessoas);
    if (!cpd::EscolheDependentes(idPessoas, cartao.NovosDependentes, RemarcaAtendida, linha.cdContrato, this))
        return;
    const QList<int> escolhidos = atendimento::SeparaIdPessoas(idPessoas);
    // Exactly kMaxDependentesCartao persons are still accepted; one more is refused.
    if (escolhidos.size() > atendimento::kMaxDependentesCartao) {
        Local->MSG_OK(QString::fromUtf8(atendimento::kCartaoComportaMaximo), true);
        return;
    }

    if (!AtendimentoSolicitacao(linha.idSolicitacao, true))
        return;
    atendimento::TImpressaoCartaoSolicitacao impressao(*Local, TAvisos::Programa());
    impressao.imprime = cpd::ImpressoraCartaoFila();
    // Sub-item 17 is idEmpresa, so the card model follows the branch's company and the rotated
    // printing box.
    const QString modelo = atendimento::ModeloCartaoSolicitacao(linha.Inteiro(17), chbImpressaoRotacionada->isChecked());
    // A card that did not print is not offered to be recorded as attended.
    if (impressao.Imprime(linha.idSolicitacao, escolhidos, modelo) && RemarcaAtendida &&
        Local->MSG_SIM_NAO(QStringLiteral("Deseja gravar a solicitação como atendida?")) == mrYes) {
        // The reload on this one request makes it the current one, which MarcarComoAtendida then
        // works on. The same pair of calls, in the same order, serves the contract copy below.
        MontaQry(linha.idSolicitacao);
        MarcarComoAtendida();
    }
    // Reached whether the card printed, failed or was left unrecorded. The mark is released before
    // the list is loaded again without a single request, so the reload comes after the release.
    AtendimentoSolicitacao(linha.idSolicitacao, false);
    MontaQry(0);
}

void TfrmSolicitacoesDasFiliais::ImprimeContrato(bool RemarcaAtendida)
{
    const std::optional<cpd::TLinhaFila> sel = LinhaSelecionada();
    if (!sel)
        return;
    const cpd::TLinhaFila linha = *sel;
    if (!AtendimentoSolicitacao(linha.idSolicitacao, true))
        return;
    // Starts as rejected so that an exception before or during the dialog counts as not printed,
    // and the question about the attendance is skipped.
    int resultado = QDialog::Rejected;
    executa([&] {
        TfrmImpContrato dlg(window());
        dlg.FocalizaLista = false;
        dlg.edtLocaliza->setText(linha.cdContrato.trimmed());
        // "Imprime" closes the dialog once the contract was printed.
        connect(dlg.btnImprime, &QPushButton::clicked, &dlg, [&dlg] {
            // Qt runs slots in the order they were connected, so a handler the dialog connected in
            // its constructor has already set the result when this one looks at it. Without an
            // accepted result the dialog stays open for another try.
            if (dlg.result() == QDialog::Accepted)
                dlg.Fecha(1);
        });
        dlg.Montaqry();
        resultado = dlg.exec();
    });
    // The question needs both an accepted dialog and RemarcaAtendida; in the other cases the
    // request is just released and the list reloaded.
    if (resultado == QDialog::Accepted && RemarcaAtendida &&
        Local->MSG_SIM_NAO(QStringLiteral("Deseja Gravar a Solicitação como Atendida?")) == mrYes) {
        MontaQry(linha.idSolicitacao);
        MarcarComoAtendida();
    }
    AtendimentoSolicitacao(linha.idSolicitacao, false);
    MontaQry(0);
}
