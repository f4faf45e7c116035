/*
 * Settles two kinds of invoice on top of TframeBaixaDebito: those of a pre-contract sale and the
 * migration invoices of a contract. Each class gives the base its captions and its SQL for open
 * and paid invoices, where :id is the sale in one and the contract in the other. The main record
 * loaded by MontaDadosPrincipais is the state that the notices, the permission check and the
 * post-settlement steps read later, so it has to be loaded before them. Both PosBaixa overrides do
 * their own work first and go on to the base only when it succeeded.
 */
#include "cashdesk/telas/frameBaixaAdesaoMigracao.h"

#include "cashdesk/baixa/BaixaDeDebitos.h"
#include "cashdesk/baixa/BaixaMensalidade.h"
#include "core/Local.h"
#include "core/db/Query.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

namespace cashdesk {

// ---------------------------------------------------------------- pre-contract adhesions

TframeBaixaAdesaoPreContrato::TframeBaixaAdesaoPreContrato(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaAdesaoPreContrato"), QStringLiteral("Adesão de Pré-Contrato"),
                        {"cdContrato", QStringLiteral("da Adesao: "),
                         QStringLiteral("Não existem Faturas Abertas neste Pré-Contrato!")},
                        parent)
{
    // The last two arguments are the row and the column in the header: contract and sale date
    // share row 0 and the holder stands below them.
    lblCdContrato = Cabecalho(QStringLiteral("Contrato:"), "lblCdContrato", 0, 0);
    lblDtVenda = Cabecalho(QStringLiteral("Dt. Venda:"), "lblDtVenda", 0, 1);
    lblNmPessoa = Cabecalho(QStringLiteral("Titular:"), "lblNmPessoa", 1, 0);
}

void TframeBaixaAdesaoPreContrato::MontaDadosPrincipais(int ID)
{
    // The left join keeps a sale without a referral; its idVendaIndicacao is then null. PosBaixa
    // reads that column from this record, so it has to stay in the select although no label shows
    // it.
    AbrePrincipal(QStringLiteral("select V.*, VI.idVendaIndicacao\n"
                                 "  from vwcomVenda V\n"
                                 "  left join comVendaIndicacao VI on V.idVenda = VI.idVenda\n"
                                 " where V.idVenda = :id"),
                  ID);
    // With no such sale the labels are left as they were.
    if (qryPrincipal->isEmpty())
        return;
    auto texto = [&](const char *n) { return TextoCampo(n); };
    lblCdContrato->setText(texto("cdContrato"));
    lblDtVenda->setText(Data(Campo("dtVenda")));
    lblNmPessoa->setText(texto("nmCliente"));
    lblNmFilial->setText(texto("nmFilial"));
    lblCdCPF->setText(CPFComMascara(Campo("cdCPF")));
    lblCdRG->setText(texto("cdRG"));
    lblDtNascimento->setText(Data(Campo("dtNascimento")));
    lblCdTelefones->setText(texto("cdTelefones"));
    lblFoneSMS->setText(texto("cdFoneSMSMascara"));
    lblEndereco->setText(texto("dsEndereco") + QLatin1Char(' ') + texto("nnNumero"));
    lblNmBairro->setText(texto("nmBairro"));
    lblDsComplemento->setText(texto("dsPontoRef"));
    lblNmCidadeReside->setText(texto("nmCidade"));
}

// Finds the sale's invoices through comFaturaVenda, leaving out paid and excluded ones. The due
// date is selected twice, so dtVencimentoOriginal always equals dtVencimento here.
QString TframeBaixaAdesaoPreContrato::SqlFaturasAbertas() const
{
    // No discount columns of their own: an automatic discount of 0 for kind 2.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtVencimento as dtVencimentoOriginal, F.idAcordo,"
        "       F.flPlano, F.dsArqRemessa, F.idTipoFatura, F.idContrato, V.idVenda, V.cdContrato, 0 as vlDescontoAutomatico"
        "  from cntFatura F"
        "  join comFaturaVenda FV on FV.idFatura = F.idFatura"
        "  join comVenda V on V.idVenda = FV.idVenda"
        " where V.idVenda = :id and F.dtPago is null and not F.flExcluida"
        " order by F.dtVencimento, F.idFatura");
}

QString TframeBaixaAdesaoPreContrato::SqlFaturasPagas() const
{
    // The left joins keep a paid invoice even when idPessoaBaixa matches no user; its nmLogin is
    // then null, while nmPessoa becomes an empty text. The latest due date comes first.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, U.nmLogin,"
        "       coalesce(PU.nmPessoa, '') as nmPessoa"
        "  from cntFatura F"
        "  join comFaturaVenda FV on FV.idFatura = F.idFatura"
        "  left join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join vwPessoa PU on PU.idPessoa = U.idPessoa"
        " where FV.idVenda = :id and F.dtPago is not null"
        " order by F.dtVencimento desc");
}

// Works for natural persons only. The sale holds the contract's number as text, not its key, so
// the key is looked up first, and a result of 0 or less skips the check.
void TframeBaixaAdesaoPreContrato::Avisos()
{
    // The payroll-loan notice needs a contract: the one whose number is the sale's contract code.
    if (!PessoaFisica())
        return;
    const int idContrato = ContratoDoPreContrato(Campo("cdContrato").toString());
    if (idContrato > 0)
        VerificaLimiteConsignado(TextoCampo("cdCPF"), idContrato);
}

// Runs PosBaixaAdesao with the referral of the loaded sale, then the base's step. On failure it
// returns false at once, with Erro as the first step left it, and the base's step does not run.
// The sale has to be still loaded in the main query, since the referral is read from there.
bool TframeBaixaAdesaoPreContrato::PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro)
{
    if (!PosBaixaAdesao(Local->Sessao(), idFatura, Campo("idVendaIndicacao"), Erro))
        return false;
    return TframeBaixaDebito::PosBaixa(idFatura, dtPago, Erro);
}

// ---------------------------------------------------------------- plan migrations

TframeBaixaMigracaoPlano::TframeBaixaMigracaoPlano(QWidget *parent)
    : TframeBaixaDebito(QStringLiteral("frameBaixaMigracaoPlano"), QStringLiteral("Migração de Plano"),
                        {"cdContrato", QStringLiteral("da Migração: "),
                         QStringLiteral("Não existem Faturas Abertas neste contrato!")},
                        parent)
{
    // Each entry ties a label member, passed by address so that it can be set, to its caption,
    // object name and query field. The field names must match columns of the SELECT in
    // MontaDadosPrincipais.
    CabecalhoDoDocumento({{&lblCdContrato, QStringLiteral("Contrato:"), "lblCdContrato", "cdContrato"},
                          {&lblNmStatus, QStringLiteral("Status:"), "lblNmStatus", "nmStatus"},
                          {&lblDtAdesao2, QStringLiteral("Adesão:"), "lblDtAdesao2", "dtAdesao", true}},
                         QStringLiteral("Associado:"));
    lblPontoReferencia = Detalhe(QStringLiteral("Ponto Referência:"), "lblPontoReferencia");

    auto *titulo = new QLabel(QStringLiteral("Serviços do Contrato:"), pnlDetalhes);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    // Title and list go to the end of the details page's layout, below the rows that Detalhe and
    // the base have put there.
    tbsDetalhes->layout()->addWidget(titulo);
    LsvServicoContrato = new QTreeWidget(tbsDetalhes);
    LsvServicoContrato->setObjectName(QStringLiteral("LsvServicoContrato"));
    LsvServicoContrato->setRootIsDecorated(false);
    LsvServicoContrato->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LsvServicoContrato->setHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Adesão"),
                                         QStringLiteral("Por Dep.")});
    LsvServicoContrato->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    LsvServicoContrato->setColumnWidth(0, 200);
    tbsDetalhes->layout()->addWidget(LsvServicoContrato);
    // One query object serves every refill of the list; MontaServicosDoContrato closes it, sets
    // its SQL and opens it again.
    qryServicoContrato = std::make_unique<db::Query>();

    // The details page lists the contract's services (after the base's own page change).
    connect(pgcFaturas, &QTabWidget::currentChanged, this, [this] {
        // Qt calls slots in the order they were connected, and the base constructor ran before
        // this one. Without a positive IDPrincipal there is no contract to query, so nothing is
        // done.
        if (pgcFaturas->currentWidget() == tbsDetalhes && IDPrincipal > 0)
            MontaServicosDoContrato(IDPrincipal);
    });
}

// Defined here because the header only forward-declares db::Query, and unique_ptr needs the
// complete type to delete it.
TframeBaixaMigracaoPlano::~TframeBaixaMigracaoPlano() = default;

// Loads the contract through MostraPrincipal and fills the two labels left over. The adhesion date
// is the latest dtNovaAdesao of the contract, null when it has none. A contract without a status
// gets flAtivo false through the coalesce, so PodeBaixar refuses it just like an inactive one. The
// left joins let a contract without address, branch or status still load; only the person is
// required.
void TframeBaixaMigracaoPlano::MontaDadosPrincipais(int ID)
{
    if (!MostraPrincipal(QStringLiteral(
                      "select CO.idContrato, CO.cdContrato,"
                      "       (select max(V.dtNovaAdesao) from vwContratoAdesao V where V.idContrato = CO.idContrato) as dtAdesao,"
                      "       CO.dsComplementoReside, CO.dsPontoRefReside, CO.nnEnderecoReside, CO.dtAssinaturaContrato,"
                      "       PE.flPessoaFisica, PE.nmPessoa, PE.cdTelefones, PE.dtNascimento, PE.cdRG, PE.cdCPF,"
                      "       PE.nmRazaoSocial, PE.cdCNPJ,"
                      "       ER.nmLogradouro, ER.nmBairro, ER.idCidade, ER.nmCidade, ER.nmEstado as EstadoR,"
                      "       FI.nmFilial, FI.idEmpresa, EF.nmEstado as EstadoF, ST.nmStatus, coalesce(ST.flAtivo, false) as flAtivo,"
                      "       coalesce(formatarCelular(PE.cdFoneSMS), '') as cdFoneSMS"
                      "  from cntContrato CO"
                      "  join vwPessoa PE on PE.idPessoa = CO.idPessoa"
                      "  left join vwEndereco ER on ER.idLogradouro = CO.idLogradouroReside"
                      "  left join tbgFilial FI on FI.idFilial = CO.idFilial"
                      "  left join vwEndereco EF on EF.idLogradouro = FI.idLogradouro"
                      "  left join cntStatus ST on ST.idStatus = CO.idStatus"
                      " where CO.idContrato = :id"),
                         ID, "nnEnderecoReside", "dsComplementoReside"))
        return;
    // Copies the text already formatted in the header label, so it has to come after
    // MostraPrincipal.
    lblDtAdesao->setText(lblDtAdesao2->text());
    lblCdTelefones->setText(TextoCampo("cdTelefones"));
}

// Only invoices of kind 17 are listed; other unpaid invoices of the same contract do not appear
// here. SqlFaturasPagas repeats the kind filter, so a change of kind has to be made in both.
QString TframeBaixaMigracaoPlano::SqlFaturasAbertas() const
{
    return QStringLiteral(
        "select F.idFatura, F.idContrato, C.cdContrato, F.cdReferencia, F.vlFatura, F.dtVencimento,"
        "       F.dtVencimento as dtVencimentoOriginal, F.idAcordo, F.flPlano, F.dsArqRemessa, F.idTipoFatura"
        "  from cntFatura F"
        "  join cntContrato C on C.idContrato = F.idContrato"
        " where F.idTipoFatura = 17 and F.idContrato = :id and F.dtPago is null and not F.flExcluida"
        " order by F.dtVencimento, F.idFatura");
}

QString TframeBaixaMigracaoPlano::SqlFaturasPagas() const
{
    // Reads the view vwFaturaComAcordo rather than cntFatura. The inner join with segUsuario keeps
    // only invoices whose idPessoaBaixa belongs to a user; the person's name may be missing and is
    // then an empty text.
    return QStringLiteral(
        "select F.idFatura, F.cdReferencia, F.vlFatura, F.dtVencimento, F.dtPago, F.vlPago, F.idAcordo, U.nmLogin,"
        "       coalesce(PU.nmPessoa, '') as nmPessoa"
        "  from vwFaturaComAcordo F"
        "  join segUsuario U on U.idPessoa = F.idPessoaBaixa"
        "  left join tbgPessoa PU on PU.idPessoa = U.idPessoa"
        " where F.idContrato = :id and F.idTipoFatura = 17 and F.dtPago is not null"
        " order by F.dtVencimento desc, F.dtVencimentoOriginal desc");
}

void TframeBaixaMigracaoPlano::Avisos()
{
    AvisosDoContrato("nmPessoa", true);
}

// Decides by the flAtivo of the loaded contract. On refusal the message names the status first and
// the screen is cleared after it, because the status name is taken from the loaded record.
bool TframeBaixaMigracaoPlano::PodeBaixar()
{
    if (Campo("flAtivo").toBool())
        return true;
    Local->MSG_OK(QStringLiteral("Não é possível baixar faturas deste contrato, pois ele está com o status ")
                      + TextoCampo("nmStatus"),
                  true);
    LimpaTela();
    return false;
}

// The invoice's service lines are settled before the base's step. A failure there returns false
// with the base's step not run, so the caller must take false as the whole step having failed.
bool TframeBaixaMigracaoPlano::PosBaixa(int idFatura, const QDateTime &dtPago, QString &Erro)
{
    if (!BaixaServicosDaFatura(Local->Sessao(), idFatura, Erro))
        return false;
    return TframeBaixaDebito::PosBaixa(idFatura, dtPago, Erro);
}

// Refills the service list from scratch. Value and priority come from cntServico and only the
// adhesion date from the contract's own row, so a price changed in the catalogue shows here at
// once. Services no longer active are left out, even when the contract still has them.
void TframeBaixaMigracaoPlano::MontaServicosDoContrato(int idContrato)
{
    qryServicoContrato->close();
    qryServicoContrato->setSQL(QStringLiteral(
        "select S.idServico, S.dsServico, S.vlServico, SC.dtAdesao, S.nnPrioridade,"
        "       case when S.flPorDependente then 'Sim' else 'Não' end as flPorDependente"
        "  from cntServico S"
        "  join cntServicoContrato SC on SC.idServico = S.idServico"
        " where SC.idContrato = :id and S.flAtivo"
        " order by S.nnPrioridade, S.idServico"));
    qryServicoContrato->bind(QStringLiteral("id"), idContrato);
    qryServicoContrato->open();
    // Cleared before the rows are added, otherwise each visit to the details page would append the
    // same services again.
    LsvServicoContrato->clear();
    for (qryServicoContrato->first(); !qryServicoContrato->eof(); qryServicoContrato->next()) {
        auto campo = [&](const char *n) { return qryServicoContrato->fieldByName(QString::fromLatin1(n)).value(); };
        auto *item = new QTreeWidgetItem(LsvServicoContrato);
        // The service's key travels unseen in the first column's user data.
        item->setData(0, Qt::UserRole, campo("idServico").toInt());
        item->setText(0, campo("dsServico").toString().trimmed());
        item->setText(1, Moeda(campo("vlServico")));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, Data(campo("dtAdesao")));
        item->setText(3, campo("flPorDependente").toString());
    }
    // The items hold copies of the texts, so the query need not stay open.
    qryServicoContrato->close();
}

// Empties the service list, which would otherwise go on showing the services of the contract shown
// before.
void TframeBaixaMigracaoPlano::LimpaRotulos()
{
    LsvServicoContrato->clear();
}

} // namespace cashdesk
