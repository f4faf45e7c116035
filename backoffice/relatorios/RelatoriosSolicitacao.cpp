/*
 * Fills two printed reports about one request, the contract change and the add-on term. Each
 * Prepara function loads its layout, opens a query for the request, sets the report's variables
 * and hands the query to the report as its dataset. On success the caller receives the query and
 * must keep it while the report still reads from it; on failure it gets a null pointer and, if it
 * passed one, an error text. The Operacao functions turn the request's flags into the wording that
 * is printed.
 */
#include "backoffice/relatorios/RelatoriosSolicitacao.h"

#include "backoffice/relatorios/DependentesAlteracaoContratual.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/util/Dinheiro.h"
#include "core/util/Validadores.h"

#include <QLocale>

namespace backoffice {

// The flags are tested in order, so correcting wins over replacing by a dependent, and that wins
// over replacing by an outside person. viraDependente matters only for the dependent case and
// saiDoContrato only for the outside person. With none of the three main flags set the text is
// empty.
QString OperacaoTitular(bool corrige, bool substitui, bool viraDependente, bool externo, bool saiDoContrato)
{
    if (corrige)
        return QStringLiteral("Corrigir Dados do Titular");
    if (substitui)
        return viraDependente ? QStringLiteral("Substituir Titular Por Dependente - O Titular Continuará como Dependente")
                              : QStringLiteral("Substituir Titular Por Dependente - O Titular Sairá do Contrato");
    if (externo)
        return saiDoContrato ? QStringLiteral("Substituir Titular Por Pessoa Externa - O Titular Sairá do Contrato")
                             : QStringLiteral("Substituir Titular Por Pessoa Externa - O Titular Continuará como Dependente");
    return QString();
}

QString OperacaoFuncionario(bool alteraFuncionario)
{
    return alteraFuncionario ? QStringLiteral("Alterar Funcionário do Contrato") : QStringLiteral("Alterar Funcionário da Taxa");
}

// altera is the master switch: without it the other two flags are ignored and the text is empty.
// With it, including wins over excluding, and neither of them means the address is modified.
QString OperacaoAlteracaoEnderecoCobranca(bool inclui, bool exclui, bool altera)
{
    if (!altera)
        return QString();
    if (inclui)
        return QStringLiteral("Incluír Endereço de Cobrança");
    if (exclui)
        return QStringLiteral("Excluir Endereço de Cobrança");
    return QStringLiteral("Modificar Endereço de Cobrança");
}

namespace {

bool carrega(report::Report &r, const QString &nome, QString *erro)
{
    if (r.load(nome))
        return true;
    // The caller may pass no error pointer, so it is tested before use, here and in the functions
    // below.
    if (erro)
        *erro = r.errorString();
    return false;
}

} // namespace

std::unique_ptr<db::Query> PreparaAlteracaoContratual(report::Report &r, db::Connection *conn, int idSolicitacao, QString *erro)
{
    // A layout that fails to load ends the work before any query is created.
    if (!carrega(r, QStringLiteral("SolicitacaoAlteracaoContratual"), erro))
        return nullptr;
    auto q = std::make_unique<db::Query>(conn);
    q->setSQL(QStringLiteral(R"(
select A.*, trim(P.nmPessoa) as PessoaTitular, to_char(S.dtSolicitacao, 'DD/MM/YYYY') as dtSolicitacao,
       to_char(coalesce(NA.dtNovaAdesao, C.dtAdesao), 'DD/MM/YYYY') as dtAdesaoContrato, trim(U.nmPessoa) as nmUsuario,
       C.cdContrato, S.dtSolicitacao as dtSolicitacaoData,
       coalesce(E.nmCidade || ' - ' || E.sgEstado, '') as CidadeEstado,
       G.nmPessoa as nmPessoaSeguradoAntigo, G.cdCPFCNPJ as cdCPFSeguradoAntigo, G.cdRG as cdRGSeguradoAntigo,
       to_char(G.dtNascimento, 'DD/MM/YYYY') as dtNascimentoSeguradoAntigo, G.cdTelefones as cdTelefonesSeguradoAntigo,
       G.cdFoneSMS as cdFoneSMSSeguradoAntigo, trim(B.nmBanco) as nmBanco, I.imagem2 as imgLogo
  from cpdAlteracaoContratual A
  join cpdSolicitacao S on S.idSolicitacao = A.idSolicitacao
  join cntContrato C on C.idContrato = S.idContrato
  join tbgPessoa P on P.idPessoa = C.idPessoa
  left join vwContratoAdesao NA on NA.idContrato = C.idContrato
  left join tbgPessoa U on U.idPessoa = S.idUsuarioSolicita
  left join tbgFilial F on F.idFilial = S.idFilial
  left join vwEndereco E on E.idLogradouro = F.idLogradouro
  left join lateral (select * from vwPessoaAsseguradaG36 X where X.idContrato = C.idContrato order by X.nmTipo desc limit 1) G on true
  left join tbgBanco B on B.idBanco = A.idBancoDebito
  left join tbgFilial FC on FC.idFilial = C.idFilial
  left join tbgImagem I on I.idImagem = FC.idImagemLogo
 where A.idSolicitacao = :s
 order by A.idAlteracaoContratual limit 1)"));
    // One row at most comes back, the request's lowest idAlteracaoContratual. The left joins let
    // the report print when the user, branch, address, bank or logo is missing.
    q->bind(QStringLiteral("s"), idSolicitacao);
    q->open();
    // An inner join without a match also ends here, not only a request without a contract change.
    if (q->eof()) {
        if (erro)
            *erro = QStringLiteral("Solicitação sem alteração contratual.");
        return nullptr;
    }
    auto b = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)).asBoolean(); };
    // The computed texts travel as report variables beside the dataset.
    r.setDataset(QStringLiteral("AlteracaoContratual"), q.get());
    r.setVariable(QStringLiteral("OperacaoTitular"),
                  OperacaoTitular(b("flCorrigeTitular"), b("flSubstituiTitular"), b("flTitularViraDependente"), b("flTitularExterno"),
                                  b("flTitularSaiDoContrato")));
    r.setVariable(QStringLiteral("OperacaoFuncionario"), OperacaoFuncionario(b("flAlteraFuncionario")));
    r.setVariable(QStringLiteral("OperacaoAlteracaoEnderecoCobranca"),
                  OperacaoAlteracaoEnderecoCobranca(b("flIncluirEnderecoCobranca"), b("flExcluirEnderecoCobranca"),
                                                    b("flAlteraEnderecoCobranca")));
    // dtSolicitacao in this query is text for printing, so the long date is made from the separate
    // dtSolicitacaoData. DataAtual therefore carries the day of the request, not today, written
    // with the Portuguese month name, as in "5 de março de" and the year.
    const QDate dia = q->fieldByName(QStringLiteral("dtSolicitacaoData")).asDate();
    r.setVariable(QStringLiteral("DataAtual"), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(dia, QStringLiteral("d 'de' MMMM 'de' yyyy")));
    PreparaDependentesAlteracaoContratual(r, conn, idSolicitacao);
    return q;
}

std::unique_ptr<db::Query> PreparaTermoAditivo(report::Report &r, db::Connection *conn, int idSolicitacao, QString *erro)
{
    if (!carrega(r, QStringLiteral("TermoAditivo"), erro))
        return nullptr;
    auto q = std::make_unique<db::Query>(conn);
    q->setSQL(QStringLiteral(R"(
select C.cdContrato, trim(F.nmFuncionario) as nmFuncionario, trim(P.nmPessoa) as nmPessoa, trim(SV.dsServico) as dsServico,
       coalesce(SV.vlCreditoTaxaDoFunerario, 0) as vlCreditoTaxaDoFunerario, coalesce(SV.vlServico, 0) as vlServico
  from cpdAditivo A
  join cntContrato C on C.idContrato = A.idContrato
  join tbgPessoa P on P.idPessoa = C.idPessoa
  join cntServico SV on SV.idServico = A.idServico
  left join dbFolha.folFuncionario F on F.idFuncionario = A.idFuncionario
 where A.idSolicitacao = :s and A.flInclusao
 order by A.idCpdAditivo limit 3)"));
    // Only added services (flInclusao) are read, and the limit of 3 matches the numbered variables
    // 1 to 3, so n never passes the last slot.
    q->bind(QStringLiteral("s"), idSolicitacao);
    q->open();
    const QStringList nomes{QStringLiteral("nmPessoa"), QStringLiteral("vlTaxas"), QStringLiteral("vlCreditos"), QStringLiteral("vlTaxasExtenso")};
    // Every slot gets a blank before the rows are read. A request with one service then fills slot
    // 1 and leaves slots 2 and 3 blank instead of unset.
    for (const QString &n : nomes)
        r.setVariable(n, QStringLiteral(" "));
    for (int i = 1; i <= 3; ++i)
        for (const char *v : {"nmTaxa", "vlTaxa", "vlCreditoTaxa", "nmVendedorTaxa"})
            r.setVariable(QString::fromLatin1(v) + QString::number(i), QStringLiteral(" "));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The sums are kept as Dinheiro and turned into a double only for printing: 1000.00 and 234.50
    // add up to 1234.50, printed as "1.234,50" in the Brazilian format.
    util::Dinheiro taxas, creditos;
    int n = 0;
    int cdContrato = 0;
    for (; !q->eof(); q->next()) {
        ++n;
        const util::Dinheiro valor = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlServico")).value());
        const util::Dinheiro credito = util::Dinheiro::deVariant(q->fieldByName(QStringLiteral("vlCreditoTaxaDoFunerario")).value());
        r.setVariable(QStringLiteral("nmTaxa%1").arg(n), q->fieldByName(QStringLiteral("dsServico")).asString());
        r.setVariable(QStringLiteral("vlTaxa%1").arg(n), br.toString(valor.paraDouble(), 'f', 2));
        r.setVariable(QStringLiteral("vlCreditoTaxa%1").arg(n), br.toString(credito.paraDouble(), 'f', 2));
        r.setVariable(QStringLiteral("nmVendedorTaxa%1").arg(n), q->fieldByName(QStringLiteral("nmFuncionario")).asString());
        // nmPessoa and cdContrato are set again on each row, so the last row read decides them.
        r.setVariable(QStringLiteral("nmPessoa"), q->fieldByName(QStringLiteral("nmPessoa")).asString());
        taxas = taxas + valor;
        creditos = creditos + credito;
        cdContrato = q->fieldByName(QStringLiteral("cdContrato")).asInteger();
    }
    // The blanks are already set on the report at this point, but no dataset has been attached.
    if (n == 0) {
        if (erro)
            *erro = QStringLiteral("Solicitação sem venda de aditivo.");
        return nullptr;
    }
    // The loop above left the query at its end, so it goes back to the first row before the report
    // receives it.
    q->first();
    r.setDataset(QStringLiteral("VendaAditivo"), q.get());
    r.setVariable(QStringLiteral("vlTaxas"), br.toString(taxas.paraDouble(), 'f', 2));
    r.setVariable(QStringLiteral("vlCreditos"), br.toString(creditos.paraDouble(), 'f', 2));
    r.setVariable(QStringLiteral("vlTaxasExtenso"), util::valorPorExtenso(taxas));
    r.setVariable(QStringLiteral("cdContrato"), cdContrato);
    return q;
}

} // namespace backoffice
