/*
 * Shows one cemetery sale for settlement, with its buyer and its instalments. ExibeInformacoes
 * takes the request: it loads the record through the base class, checks the contract's arrears,
 * then ticks an instalment. The queries qryPrincipal and qryFaturasAbertas carry the state between
 * these steps, so marking relies on the open list being filled already and on the row where the
 * query stands.
 */
#include "cashdesk/telas/frameBaixaCemiterioJazigo.h"

#include "cashdesk/baixa/BaixaCemiterio.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace cashdesk {

TframeBaixaCemiterioJazigo::TframeBaixaCemiterioJazigo(QWidget *parent)
    : TframeBaixaCemiterio(QStringLiteral("Parcelas de Venda de Itens do Cemitério"), "remvoerJurosMulta1", true,
                           QStringLiteral("venda"), SqlParcelasPagasVendaCemiterio(), parent)
{
    setObjectName(QStringLiteral("frameBaixaCemiterioJazigo"));
    lblCdVenda = CabecalhoDoCemiterio(QStringLiteral("Cód. Venda:"), "lblCdVenda");
    // The label must already exist here, so CabecalhoDoCemiterio comes first. A sale code of 123
    // is written as "da Venda: 123".
    DocumentoDaAutenticacao(lblCdVenda, "cdVenda", QStringLiteral("da Venda: "));
}

void TframeBaixaCemiterioJazigo::LimpaTela()
{
    lblCdVenda->clear();
    LimpaCemiterio();
    TframeBaixaPAI::LimpaTela();
}

void TframeBaixaCemiterioJazigo::ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor)
{
    PermiteFaturaAnteriorAberta = false;
    if (AbreRegistro(ID)) {
        // A sale may have no contract, in which case the arrears check is skipped.
        const QVariant contrato = qryPrincipal->value(QStringLiteral("idContrato"));
        if (!contrato.isNull())
            VerificaAtrasosContrato(contrato.toInt(), false, true, lblCdContrato->text(), lblNmPessoa->text());
    }
    // Without a reference the first open instalment is the default, hence the return to the first
    // record. With no open instalment nothing is looked up or marked.
    if (!qryFaturasAbertas->isEmpty()) {
        qryFaturasAbertas->first();
        MarcaFaturaAberta(ID, Referencia.isEmpty() ? Texto(*qryFaturasAbertas, "cdReferencia") : Referencia);
    }
    AvisaAnteriorAberta(Referencia, UsouLeitor);
}

void TframeBaixaCemiterioJazigo::MontaDadosPrincipais(int ID)
{
    {
        db::Query q;
        q.setSQL(SqlCompradorVendaCemiterio());
        q.bind(QStringLiteral("venda"), ID);
        q.open();
        // This decides which set of columns fills the header below: a sale without idPessoaCompra
        // has only the buyer's data typed on the sale itself.
        m_compradorRegistrado = !q.isEmpty() && !q.value(QStringLiteral("idPessoaCompra")).isNull();
    }
    if (!AbrePrincipal(SqlDadosVendaCemiterio(), ID))
        return;
    const db::Query &q = *qryPrincipal;
    lblCdVenda->setText(Texto(q, "cdVenda"));
    lblDtAdesao->clear();
    lblDtAquisicaoJazigo->setText(Data(q, "dtAquisicaoJazigo"));
    if (!m_compradorRegistrado) {
        // A buyer typed on the sale only: the sale's name, address and documents, the contract's complement.
        lblNmPessoa->setText(Texto(q, "nmComprador"));
        // Trimming drops the separating space when the street or the number is missing: "Rua A"
        // with no number stays "Rua A".
        lblEndereco->setText((Texto(q, "dsEndereco") + QLatin1Char(' ') + Texto(q, "nnEnderecoR")).trimmed());
        lblNmBairro->setText(Texto(q, "nmBairro"));
        lblDsComplemento->setText(Texto(q, "dsComplementoEndereco"));
        lblNmCidadeReside->setText(Texto(q, "nmCidade"));
        lblNmEstadoReside->clear();
        // No person record tells natural from legal here, so the natural-person captions are used
        // and the sale's single documents text takes the CPF label, leaving the RG empty.
        CaptionsPessoaFisica(true);
        lblCdCPF->setText(Texto(q, "dsDocumentos"));
        lblCdRG->clear();
        lblDtNascimento->clear();
    } else {
        MostraPessoa(q.fieldByName(QStringLiteral("flPessoaFisica")).asBoolean());
        lblEndereco->setText((Texto(q, "nmLogradouro") + QLatin1Char(' ') + Texto(q, "nnEnderecoR")).trimmed());
        lblNmBairro->setText(Texto(q, "BairroR"));
        lblDsComplemento->setText(Texto(q, "dsComplementoR"));
        lblNmCidadeReside->setText(Texto(q, "CidadeR"));
        lblNmEstadoReside->setText(Texto(q, "EstadoR"));
    }
    DefineBoletoEmTela();
}

void TframeBaixaCemiterioJazigo::MontaFaturasAbertas(int ID)
{
    AbreFaturasAbertas(SqlParcelasAbertasVendaCemiterio(), ID, QStringLiteral("Não existem Faturas Abertas nesta Venda!"));
}

void TframeBaixaCemiterioJazigo::MarcaFaturaAberta(int, const QString &Referencia)
{
    const QString ref = Referencia.trimmed();
    // A successful locate also leaves the query on the matching record, which PoeValorDaFatura
    // then reads for the amount; moving the query in between would give another instalment's
    // value.
    if (qryFaturasAbertas->locate(QStringLiteral("cdReferencia"), ref, true) && lsvFaturasAbertas->topLevelItemCount() > 0) {
        MarcaLinhaDaReferencia(ref);
        PoeValorDaFatura(false);
        return;
    }
    MostraReferenciaPaga(ref, Referencia, QStringLiteral("referência"));
}

} // namespace cashdesk
