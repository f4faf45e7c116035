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
    : TframeBaixaCemiterio(QStringLiteral("Parcelas de Venda de Itens do Cemitério"), "remvoerJurosMulta1", true, parent)
{
    setObjectName(QStringLiteral("frameBaixaCemiterioJazigo"));
    lblCdVenda = RotuloDoCabecalho(QStringLiteral("Cód. Venda:"), "lblCdVenda");
    lblDtAquisicaoJazigo = RotuloDoCabecalho(QStringLiteral("Dt. Aquisição Jazigo"), "lblDtAquisicaoJazigo");
    lblNmPessoa = RotuloDoCabecalho(QStringLiteral("Concessionário:"), "lblNmPessoa");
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
    {
        QSignalBlocker b(pgcFaturas);
        pgcFaturas->setCurrentWidget(tbsFaturasAbertas);
    }
    IDPrincipal = ID;
    MontaDadosPrincipais(ID);
    MontaFaturasAbertas(ID);

    const db::Query &p = *qryPrincipal;
    if (!p.isEmpty()) {
        const QVariant plano = p.value(QStringLiteral("idContratoPlano"));
        if (!plano.isNull()) {
            VerificaAposentados(plano.toInt());
            if (lblFlPessoaFisica->text() == QStringLiteral("Pessoa Física"))
                VerificaLimiteConsignado(Texto(p, "cdCPF"), plano.toInt());
        }
        const QVariant contrato = p.value(QStringLiteral("idContrato"));
        if (!contrato.isNull())
            VerificaAtrasosContrato(contrato.toInt(), false, true, lblCdContrato->text(), lblNmPessoa->text());
    }
    if (!qryFaturasAbertas->isEmpty()) {
        qryFaturasAbertas->first();
        MarcaFaturaAberta(ID, Referencia.isEmpty() ? Texto(*qryFaturasAbertas, "cdReferencia") : Referencia);
    }
    if (UsouLeitor && TemAnteriorAberta())
        Local->MSG_OK(QStringLiteral("Não é permitido baixar o mês ") + Referencia + QStringLiteral(".\n")
                          + QStringLiteral("Existem faturas anteriores em aberto.\n\n")
                          + QStringLiteral("Após fechar esta mensagem, selecione outra fatura ou pressione F12 para voltar ao início."),
                      true);
}

void TframeBaixaCemiterioJazigo::MontaDadosPrincipais(int ID)
{
    {
        db::Query q;
        q.setSQL(SqlCompradorVendaCemiterio());
        q.bind(QStringLiteral("venda"), ID);
        q.open();
        m_compradorRegistrado = !q.isEmpty() && !q.value(QStringLiteral("idPessoaCompra")).isNull();
    }
    qryPrincipal->close();
    qryPrincipal->setSQL(SqlDadosVendaCemiterio());
    qryPrincipal->bind(QStringLiteral("venda"), ID);
    qryPrincipal->bind(QStringLiteral("usuario"), Local->idUsuario);
    qryPrincipal->open();
    const db::Query &q = *qryPrincipal;
    if (q.isEmpty())
        return;
    lblCdContrato->setText(Texto(q, "cdContrato"));
    lblCdVenda->setText(Texto(q, "cdVenda"));
    lblDtAdesao->clear();
    lblDtAquisicaoJazigo->setText(Data(q, "dtAquisicaoJazigo"));
    const QString estadoFilial = Texto(q, "EstadoF");
    lblNmFilial->setText(Texto(q, "nmFilial") + (estadoFilial.isEmpty() ? QString() : QStringLiteral(" - ") + estadoFilial));
    lblCdTelefones->setText(Texto(q, "cdTelefones"));
    lblFoneSMS->setText(Texto(q, "cdFoneSMS"));
    if (!m_compradorRegistrado) {
        // A buyer typed on the sale only: the sale's name, address and documents, the contract's complement.
        lblNmPessoa->setText(Texto(q, "nmComprador"));
        lblEndereco->setText((Texto(q, "dsEndereco") + QLatin1Char(' ') + Texto(q, "nnEnderecoR")).trimmed());
        lblNmBairro->setText(Texto(q, "nmBairro"));
        lblDsComplemento->setText(Texto(q, "dsComplementoEndereco"));
        lblNmCidadeReside->setText(Texto(q, "nmCidade"));
        lblNmEstadoReside->clear();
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
    AbreFaturasAbertas(SqlParcelasAbertasVendaCemiterio(), QStringLiteral("venda"), ID,
                       QStringLiteral("Não existem Faturas Abertas nesta Venda!"));
}

void TframeBaixaCemiterioJazigo::MontaFaturasPagas(int ID)
{
    AbreFaturasPagas(SqlParcelasPagasVendaCemiterio(), QStringLiteral("venda"), ID);
}

void TframeBaixaCemiterioJazigo::MarcaFaturaAberta(int, const QString &Referencia)
{
    const QString ref = Referencia.trimmed();
    if (qryFaturasAbertas->locate(QStringLiteral("cdReferencia"), ref, true) && lsvFaturasAbertas->topLevelItemCount() > 0) {
        const db::Query &q = *qryFaturasAbertas;
        const util::Dinheiro soma = util::Dinheiro::deVariant(q.value(QStringLiteral("vlFatura")))
                                    + util::Dinheiro::deVariant(q.value(QStringLiteral("vlJuros")))
                                    + util::Dinheiro::deVariant(q.value(QStringLiteral("vlMulta")));
        for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
            if (item->text(0).startsWith(ref)) {
                item->setCheckState(0, Qt::Checked);
                break;
            }
        }
        if (FormBaixa) {
            FormBaixa->edtValor()->setValor(soma.paraDouble());
            FormBaixa->edtRecebido()->setFocus();
        }
        return;
    }
    MostraReferenciaPaga(ref, Referencia, QStringLiteral("referência"));
}

void TframeBaixaCemiterioJazigo::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia,
                                            const QDate &dtVencimento, const QDateTime &DataPgto)
{
    QString venda = lblCdVenda->text();
    if (qryFaturasAbertas->active() && qryFaturasAbertas->locate(QStringLiteral("idFatura"), idFatura))
        venda = Texto(*qryFaturasAbertas, "cdVenda");
    AutenticaCemiterio(idFatura, vlFatura, cdReferencia, dtVencimento, DataPgto, venda,
                       QStringLiteral("da Venda: ") + lblCdVenda->text());
}

} // namespace cashdesk
