/*
 * Shows a cemetery contract's maintenance instalments and ticks those to settle, singly or, under
 * a debt agreement, all those with the same due date. ExibeInformacoes stores the reference in
 * Leitor and ReferenciaLeitor and loads the record; filling the open list may replace both with an
 * agreement's due month. MarcaFaturaAberta then does the ticking, and the page-change handler
 * repeats it from the same two fields. temAcordo has to be known before the list is filled.
 */
#include "cashdesk/telas/frameBaixaCemiterioManutencao.h"

#include "cashdesk/baixa/BaixaCemiterio.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace cashdesk {

TframeBaixaCemiterioManutencao::TframeBaixaCemiterioManutencao(QWidget *parent)
    : TframeBaixaCemiterio(QStringLiteral("Parcelas de Manutenção do Cemitério"), "RemoverJurosMulta1", false,
                           QStringLiteral("contrato"), SqlParcelasPagasManutencao(), parent)
{
    setObjectName(QStringLiteral("frameBaixaCemiterioManutencao"));
    lblCdContratoPlano = CabecalhoDoCemiterio(QStringLiteral("Contrato do Plano:"), "lblCdContratoPlano");
    DocumentoDaAutenticacao(lblCdContrato, "cdContrato", QStringLiteral("do Contrato: "));
    LarguraDoEditor = 300;
    // Coming back to the open page ticks the reader's instalments again (after the base refilled it).
    connect(pgcFaturas, &QTabWidget::currentChanged, this, [this] {
        // Qt runs slots in the order they were connected, so this must stay connected after the
        // base's refill, or the ticks would be lost with the old rows. IDPrincipal above zero
        // keeps it idle while no record is open.
        if (pgcFaturas->currentWidget() == tbsFaturasAbertas && IDPrincipal > 0 && Leitor)
            MarcaFaturaAberta(IDPrincipal, ReferenciaLeitor);
    });
}

void TframeBaixaCemiterioManutencao::LimpaTela()
{
    lblCdContratoPlano->clear();
    LimpaCemiterio();
    TframeBaixaPAI::LimpaTela();
}

void TframeBaixaCemiterioManutencao::ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor)
{
    PermiteFaturaAnteriorAberta = true;
    // Both fields are set before AbreRegistro because the load reads Leitor and may overwrite
    // them; setting them afterwards would discard the due month it chose.
    Leitor = UsouLeitor;
    ReferenciaLeitor = Referencia;
    if (AbreRegistro(ID))
        VerificaAtrasosContrato(ID, true, false, lblCdContrato->text(), lblNmPessoa->text());
    if (!qryFaturasAbertas->isEmpty()) {
        qryFaturasAbertas->first();
        // Reads the field, not the parameter, since the load may have put a due month there. The
        // first open reference serves only when the field is still empty.
        MarcaFaturaAberta(ID, !ReferenciaLeitor.isEmpty() ? ReferenciaLeitor : Texto(*qryFaturasAbertas, "cdReferencia"));
    }
}

void TframeBaixaCemiterioManutencao::MontaDadosPrincipais(int ID)
{
    // Reset before the query, so that a contract that fails to load doesn't inherit the previous
    // one's agreement.
    temAcordo = false;
    if (!AbrePrincipal(SqlDadosContratoCemiterio(), ID))
        return;
    const db::Query &q = *qryPrincipal;
    lblCdContratoPlano->setText(Texto(q, "cdContratoPlano"));
    lblDtAquisicaoJazigo->setText(Data(q, "dtAquisicaoJazigo"));
    lblDtAdesao->clear();
    MostraPessoa(q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean());
    lblEndereco->setText((Texto(q, "nmLogradouro") + QLatin1Char(' ') + Texto(q, "nnEndereco")).trimmed());
    lblNmBairro->setText(Texto(q, "nmBairro"));
    lblDsComplemento->setText(Texto(q, "dsComplementoEndereco"));
    lblNmCidadeReside->setText(Texto(q, "nmCidade"));
    lblNmEstadoReside->setText(Texto(q, "EstadoR"));
    // The boleto on screen is offered by the plan, plot-sale, funeral and component-sale frames only.
    flBoletoEmTelaUsuario = q.fieldByName(QStringLiteral("flBoletoEmTelaUsuario")).asBoolean();
    flBoletoEmTela = false;
    temAcordo = ContratoCemiterioTemAcordo(q.fieldByName(QStringLiteral("idContrato")).asInteger());
}

void TframeBaixaCemiterioManutencao::MontaFaturasAbertas(int ID)
{
    // Marking an agreement disables the list, so each refill enables it again.
    lsvFaturasAbertas->setEnabled(true);
    AbreFaturasAbertas(SqlParcelasAbertasManutencao(), ID,
                       QStringLiteral("Não existem Faturas de Manutenção Aberta neste Contrato!"), [this] {
                           // An agreement without a barcode: the first non-annual instalment's due month is ticked.
                           if (temAcordo && !Leitor && !Texto(*qryFaturasAbertas, "cdReferencia").startsWith(QStringLiteral("00"))) {
                               // Setting Leitor makes the first qualifying row win, as later rows
                               // then fail the test above, and it lets the page-change handler
                               // tick the same month again.
                               Leitor = true;
                               ReferenciaLeitor = Texto(*qryFaturasAbertas, "dtVencimentoStr");
                           }
                       });
}

void TframeBaixaCemiterioManutencao::MarcaFaturaAberta(int, const QString &Referencia)
{
    const QString ref = Referencia.trimmed();
    db::Query &q = *qryFaturasAbertas;
    bool achou = false;
    if (!q.isEmpty()) {
        q.first();
        const QVariant acordo = q.value(QStringLiteral("idAcordo"));
        // The first open record chooses the search field: with an agreement number above zero the
        // reference is taken as a due month, otherwise as an instalment reference.
        achou = acordo.isNull() || acordo.toInt() <= 0 ? q.locate(QStringLiteral("cdReferencia"), ref, true)
                                                       : q.locate(QStringLiteral("dtVencimentoStr"), ref, true);
    }
    if (achou && lsvFaturasAbertas->topLevelItemCount() > 0) {
        // With the list's signals blocked, ticking several rows doesn't notify once per row; the
        // total is computed once after the loop.
        QSignalBlocker b(lsvFaturasAbertas);
        // This tests the located record, which may differ from the first one examined above.
        if (q.value(QStringLiteral("idAcordo")).isNull()) {
            MarcaLinhaDaReferencia(ref);
            PoeValorDaFatura(true);
            lsvFaturasAbertas->setEnabled(true);
        } else {
            // An agreement's instalments due on the located one's date go together.
            const QString vencimento = Data(q, "dtVencimento");
            for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
                // Sub-items are counted after column 0, so siVencimento (1) is column 2. The full
                // date is compared as text: another day in the same month isn't ticked.
                if (item->text(siVencimento + 1) == vencimento)
                    item->setCheckState(0, Qt::Checked);
            }
            RecalculaValores();
            if (FormBaixa)
                FormBaixa->btnBaixar()->setEnabled(QtdFaturasMarcadas() > 0);
            // The disabled list keeps the cashier from changing part of the agreement's group.
            lsvFaturasAbertas->setEnabled(false);
        }
        return;
    }
    MostraReferenciaPaga(ref, Referencia, QStringLiteral("Referência"));
}

} // namespace cashdesk
