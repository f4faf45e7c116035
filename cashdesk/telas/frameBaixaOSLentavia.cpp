/*
 * Shows and settles the instalments of one service order held in the optical database.
 * ExibeInformacoes drives the loading: heading, open list, agreement notice, then the tick on the
 * requested reference, and last the warning about earlier instalments, which needs the ticks in
 * place. One SQL function serves both lists, with a flag that picks open or paid. The order number
 * is kept in m_cdOS for the authentication text. Settlement works on the ticked rows and records
 * what went through in a list that ExecutaBaixa can consult.
 */
#include "cashdesk/telas/frameBaixaOSLentavia.h"

#include "cashdesk/baixa/BaixaLentavia.h"
#include "cashdesk/telas/frameBaixaExterna.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace cashdesk {

// The members declared as labels have no initial value, and LimpaTela goes through them without a
// null check, so each must be created here before the screen is first cleared.
TframeBaixaOSLentavia::TframeBaixaOSLentavia(QWidget *parent)
    : TframeBaixaExternaPAI("frameBaixaOSLentavia", QStringLiteral("Parcelas de OS da Lentavia"), parent)
{
    TipoEmNegrito(QStringLiteral("color: black; background: white;"));

    lblCdOS = RotuloDeDados(this, Cabecalho, QStringLiteral("OS:"), "lblCdOS");
    lblNmCliente = RotuloDeDados(this, Cabecalho, QStringLiteral("Cliente:"), "lblNmCliente");
    lblDtOS = RotuloDeDados(this, Cabecalho, QStringLiteral("Dt. OS"), "lblDtOS");

    // This label is a fixed caption rather than a field: no query value is written to it.
    lblFlPessoaFisica = new QLabel(QStringLiteral("Pessoa Física"), tbsDetalhes);
    lblFlPessoaFisica->setObjectName(QStringLiteral("lblFlPessoaFisica"));
    Detalhes->addRow(lblFlPessoaFisica);
    lblNmAgencia = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Agência:"), "lblNmAgencia");
    // The label members go in as arguments to be assigned by the helper; just the CPF and RG
    // labels also take an object name.
    DetalhesDaPessoa(lblDtAdesao, lblCdCPF, "lblCdCPF", lblCdRG, "lblCdRG", lblCdTelefones, lblDtNascimento);
    Detalhes->addRow(new QLabel(QStringLiteral("Residência"), tbsDetalhes));
    lblEndereco = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Endereço:"), "lblEndereco");
    lblDsComplemento = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Complemento:"), "lblDsComplemento");
    lblNmBairro = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Bairro:"), "lblNmBairro");
    lblNmCidadeReside = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Cidade:"), "lblNmCidadeReside");
    lblNmEstadoReside = RotuloDeDados(tbsDetalhes, Detalhes, QStringLiteral("Estado:"), "lblNmEstadoReside");
}

// Drops this screen's own data first and then leaves the lists and tabs to the inherited method.
void TframeBaixaOSLentavia::LimpaTela()
{
    IDPrincipal = 0;
    m_cdOS.clear();
    for (QLabel *l : {lblCdOS, lblNmCliente, lblDtOS, lblNmAgencia, lblDtAdesao, lblCdTelefones, lblEndereco,
                      lblDsComplemento, lblNmBairro, lblNmCidadeReside, lblNmEstadoReside, lblCdCPF, lblCdRG,
                      lblDtNascimento})
        l->clear();
    // The caption is put back instead of cleared, which would leave a blank line in the details.
    lblFlPessoaFisica->setText(QStringLiteral("Pessoa Física"));
    TframeBaixaExternaPAI::LimpaTela();
}

// Reuses one query object for successive orders, hence the close before the new SQL. Text fields
// are trimmed, and a missing order date shows as an empty label.
void TframeBaixaOSLentavia::MontaDadosPrincipais(int ID)
{
    qryPrincipal->close();
    qryPrincipal->setSQL(SqlDadosOS());
    qryPrincipal->bind(QStringLiteral("os"), ID);
    qryPrincipal->open();
    auto campo = [&](const char *n) { return qryPrincipal->fieldByName(QString::fromLatin1(n)).asString().trimmed(); };
    const QDateTime dt = qryPrincipal->fieldByName(QStringLiteral("dtOS")).asDateTime();
    lblDtOS->setText(dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblCdCPF->setText(CpfComMascara(campo("cdCPF")));
    m_cdOS = campo("cdOS");
    lblCdOS->setText(m_cdOS);
    lblNmAgencia->setText(campo("nmAgencia"));
    lblCdTelefones->setText(campo("cdFone1"));
    lblNmCliente->setText(campo("nmCliente"));
    lblCdRG->setText(campo("cdRG"));
    lblEndereco->setText(campo("dsEndereco"));
    // This method reads no values for these labels, so they are emptied to keep nothing from the
    // order shown before.
    for (QLabel *l : {lblNmBairro, lblDsComplemento, lblNmCidadeReside, lblNmEstadoReside, lblDtNascimento, lblDtAdesao})
        l->clear();
}

// Asks SqlParcelasOS for the unpaid instalments, taking the day from DataServidor as the paid list
// does.
void TframeBaixaOSLentavia::MontaFaturasAbertas(int ID)
{
    qryFaturasAbertas->close();
    qryFaturasAbertas->setSQL(SqlParcelasOS(false));
    qryFaturasAbertas->bind(QStringLiteral("os"), ID);
    qryFaturasAbertas->bind(QStringLiteral("hoje"), Local->DataServidor().date());
    qryFaturasAbertas->open();
    // The callback writes amount and due date; the reference in column 0, which MarcaFaturaAberta
    // compares, is left to PreencheAbertas.
    PreencheAbertas([this](QTreeWidgetItem *item) {
        item->setText(1, TextoMoeda(util::Dinheiro::deVariant(qryFaturasAbertas->value(QStringLiteral("vlFatura")))));
        item->setText(2, qryFaturasAbertas->fieldByName(QStringLiteral("dtVencimento")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
    HabilitaBaixa(QStringLiteral("Não existem Faturas Abertas nesta OS!"));
}

void TframeBaixaOSLentavia::MontaFaturasPagas(int ID)
{
    qryFaturasPagas->close();
    qryFaturasPagas->setSQL(SqlParcelasOS(true));
    qryFaturasPagas->bind(QStringLiteral("os"), ID);
    qryFaturasPagas->bind(QStringLiteral("hoje"), Local->DataServidor().date());
    qryFaturasPagas->open();
    // The list is rebuilt on each load; without this the rows would double.
    lsvFaturasPagas->clear();
    for (qryFaturasPagas->first(); !qryFaturasPagas->eof(); qryFaturasPagas->next()) {
        QTreeWidgetItem *item = NovaLinhaPaga();
        item->setText(1, TextoMoeda(util::Dinheiro::deVariant(qryFaturasPagas->value(QStringLiteral("vlFatura")))));
        item->setText(2, qryFaturasPagas->fieldByName(QStringLiteral("dtVencimento")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
        const QDateTime pago = qryFaturasPagas->fieldByName(QStringLiteral("dtPagamento")).asDateTime();
        item->setText(3, pago.isValid() ? pago.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
        const QVariant vlPago = qryFaturasPagas->value(QStringLiteral("vlPago"));
        // A null paid amount stays blank, so that it can be told from a payment of zero.
        item->setText(4, vlPago.isNull() ? QString() : TextoMoeda(util::Dinheiro::deVariant(vlPago)));
        item->setText(5, qryFaturasPagas->fieldByName(QStringLiteral("cdNick")).asString().trimmed());
        item->setText(6, qryFaturasPagas->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed());
    }
}

// Shows an order and ticks the instalment asked for. An empty Referencia ticks the first open row;
// with no open rows nothing is searched, not even among the paid ones.
void TframeBaixaOSLentavia::ExibeInformacoes(int ID, const QString &Referencia, bool UsouLeitor)
{
    IniciaExibicao(ID);
    MontaDadosPrincipais(ID);
    MontaFaturasAbertas(ID);
    // Reads IDPrincipal and not the parameter, so it must come after IniciaExibicao.
    VerificaAcordoOS();
    if (lsvFaturasAbertas->topLevelItemCount() > 0) {
        lsvFaturasAbertas->setCurrentItem(lsvFaturasAbertas->topLevelItem(0));
        MarcaFaturaAberta(Referencia.trimmed().isEmpty() ? lsvFaturasAbertas->topLevelItem(0)->text(0).trimmed()
                                                         : Referencia.trimmed());
    }
    AvisaAnteriorAberta(Referencia.trimmed(), UsouLeitor);
}

// Compares the whole reference, ignoring case. An open match is ticked and totalled, and the
// cursor goes to the received amount. Otherwise the paid list is searched, and the message tells
// an instalment already paid from an unknown one.
void TframeBaixaOSLentavia::MarcaFaturaAberta(const QString &Referencia)
{
    for (int i = 0; i < lsvFaturasAbertas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvFaturasAbertas->topLevelItem(i);
        if (item->text(0).trimmed().compare(Referencia, Qt::CaseInsensitive) != 0)
            continue;
        item->setCheckState(0, Qt::Checked);
        AtualizaTotal();
        if (FormBaixa)
            FormBaixa->edtRecebido()->setFocus();
        return;
    }
    // The paid tab has to be current before the search, since its rows are loaded when the tab is
    // opened.
    pgcFaturas->setCurrentWidget(tbsFaturasPagas);
    for (int i = 0; i < lsvFaturasPagas->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lsvFaturasPagas->topLevelItem(i);
        if (item->text(0).trimmed().compare(Referencia, Qt::CaseInsensitive) != 0)
            continue;
        Local->MSG_OK(QStringLiteral("A referência '%1' já está paga!").arg(Referencia));
        lsvFaturasPagas->setCurrentItem(item);
        lsvFaturasPagas->setFocus();
        return;
    }
    Local->MSG_OK(QStringLiteral("A referência '%1' não foi encontrada!").arg(Referencia), true);
    lsvFaturasPagas->setFocus();
}

void TframeBaixaOSLentavia::VerificaAcordoOS()
{
    // The qualifier is needed: without it the name would find this method, which takes no
    // argument, instead of the free function.
    const AcordoOS a = cashdesk::VerificaAcordoOS(IDPrincipal);
    if (a.ativo)
        Local->MSG_OK(QStringLiteral("CLIENTE COM ACORDO ATIVO!\nData do Acordo: %1\nDescrição: %2").arg(a.dtAcordo, a.dsAcordo));
}

// Reports success without touching any data, so the settlement can carry on.
bool TframeBaixaOSLentavia::PosBaixa(int, const QDateTime &, QString &Erro)
{
    Erro.clear();
    return true;
}

// QtdSel is ignored; the ticks themselves are counted.
void TframeBaixaOSLentavia::ProcessoDeBaixaOSLentavia(int QtdSel)
{
    Q_UNUSED(QtdSel);
    if (!FormBaixa || QtdFaturasMarcadas() == 0)
        return;
    // Checked before anything starts: a cashier without a link settles nothing.
    if (UsuarioLentaviaDe(Local->idUsuario) <= 0) {
        Local->MSG_OK(QString::fromUtf8(kSemUsuarioLentavia));
        return;
    }
    const QList<FaturaMarcada> parcelas = FaturasMarcadas();
    QList<int> baixadas;
    // Both lambdas capture baixadas by reference, so the second one sees whatever the first has
    // recorded by the time it is called.
    ExecutaBaixa([&] { BaixaParcelasOSLentavia(Local->Sessao(), *this, parcelas, baixadas); }, [&] { return !baixadas.isEmpty(); });
}

// Takes the order number from m_cdOS, stored when the order was loaded, for both the field list
// and the description.
void TframeBaixaOSLentavia::Autenticar(int idFatura, util::Dinheiro vlFatura, const QString &cdReferencia,
                                       const QDate &dtVencimento, const QDateTime &DataPgto)
{
    AutenticaParcela(idFatura, vlFatura, cdReferencia, dtVencimento, DataPgto,
                     {m_cdOS, CampoReferencia(cdReferencia), CampoValor(vlFatura), CampoDataHora(DataPgto)},
                     QStringLiteral("da OS: ") + m_cdOS, lblNmCliente->text().trimmed());
}

} // namespace cashdesk
