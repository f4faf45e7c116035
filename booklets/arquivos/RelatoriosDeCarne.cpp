/*
 * Builds the text and parameters of two reports on a query the caller owns; nothing here opens it.
 * Month boxes pass through MesDigitado, whose first-of-month dates serve as the bounds of the
 * statement, the start inclusive and the end stretched to cover its whole month. Contract numbers
 * typed by the user are checked before they are bound, so the cast in the SQL receives a number.
 */
#include "booklets/arquivos/RelatoriosDeCarne.h"

#include "core/db/Query.h"
#include "core/util/FormatosBR.h"

#include <QRegularExpression>

namespace booklets {

QDate MesDigitado(const QString &texto, bool &ok)
{
    ok = true;
    QString digitos = texto;
    // The digits are extracted only to tell an untouched mask from a typed month; the parse below
    // uses the text as typed.
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digitos.isEmpty())
        return {};
    // A day is put in front so that the month parses as a date: "03/2024" gives 1 March 2024,
    // while "13/2024" gives an invalid date.
    const QDate d = QDate::fromString(QStringLiteral("01/") + texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The year range rejects dates that parse but make no sense here, such as "01/0024".
    ok = d.isValid() && d.year() >= 1900 && d.year() <= 2100;
    return ok ? d : QDate();
}

// The lateral subquery works out two branch rules once per row: one replaces the plan name with
// the bound trade name, the other takes the logo of company 4 instead of the branch's. Addresses
// and the branch logo are left joined, so a contract lacking them still lists its invoices.
void MontaQryExtrato(db::Query &q, const FiltroExtrato &f)
{
    QString sql = QStringLiteral(
        "select C.cdContrato, C.idFilial, P.nmPessoa, P.flPessoaFisica,"
        "       case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as cdCPF,"
        "       case when P.flPessoaFisica then P.cdRG end as cdRG,"
        "       V.nmLogradouro, C.nnEnderecoReside, V.nmBairro, V.nmCidade, V.sgEstado,"
        "       F.cdReferencia, F.dtVencimento, F.vlFatura, F.idTipoFatura,"
        "       FL.nmFilial, VF.sgEstado as sgEstadoFilial, VF.nmLogradouro as nmLogradouroFilial,"
        "       FL.nnEndereco as nnEnderecoFilial, VF.nmBairro as nmBairroFilial,"
        "       cast(:cnpj as varchar) as cdCnpjFilial, E.idLogomarca, E.nmRazaoSocial,"
        "       case when R.ciclo4 then cast(:fantasia as varchar) else E.nmPlano end as nmPlano,"
        "       case when R.logoSolvina"
        "            then (select I4.imagem2 from tbgImagem I4 join tbgEmpresa E4 on E4.idImagemLogomarca = I4.idImagem"
        "                   where E4.idEmpresa = 4 limit 1)"
        "            else I.imagem2 end as imagem2"
        "  from cntContrato C"
        "  join vwPessoa P on P.idPessoa = C.idPessoa"
        "  left join vwEndereco V on V.idLogradouro = C.idLogradouroReside"
        "  join cntFatura F on F.idContrato = C.idContrato"
        "  join tbgFilial FL on FL.idFilial = C.idFilial"
        "  join tbgEmpresa E on E.idEmpresa = FL.idEmpresa"
        "  left join tbgImagem I on I.idImagem = FL.idImagemLogo"
        "  left join vwEndereco VF on VF.idLogradouro = FL.idLogradouro"
        "  cross join lateral (select"
        "        exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio RN on RN.idRegraNegocio = FR.idRegraNegocio"
        "                 where FR.idFilial = C.idFilial and RN.nmRegraNegocio = 'CicloContrato4Anos') as ciclo4,"
        "        exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio RN on RN.idRegraNegocio = FR.idRegraNegocio"
        "                 where FR.idFilial = C.idFilial and RN.nmRegraNegocio = 'UsarLogoSolvina') as logoSolvina) R"
        " where C.idContrato = :contrato and F.idTipoFatura = 2 and not F.flExcluida and F.dtPago is null");
    q.bind(QStringLiteral("contrato"), f.idContrato);
    q.bind(QStringLiteral("cnpj"), f.cdCnpj.isEmpty() ? QString() : formatos::CNPJ(f.cdCnpj));
    q.bind(QStringLiteral("fantasia"), f.nmFantasia);
    // Clause and value are added together, so an open bound leaves no placeholder behind.
    if (f.inicio.isValid()) {
        sql += QStringLiteral(" and F.dtVencimento >= :inicio");
        q.bind(QStringLiteral("inicio"), f.inicio);
    }
    if (f.fim.isValid()) {
        sql += QStringLiteral(" and F.dtVencimento < :fim");
        // The end is the first day of the last month wanted: 01/03/2024 becomes "before
        // 01/04/2024", which keeps 31 March.
        q.bind(QStringLiteral("fim"), f.fim.addMonths(1));
    }
    sql += QStringLiteral(" order by F.dtVencimento, F.idFatura");
    q.setSQL(sql);
}

void MontaArquivosDoContrato(db::Query &q, const QString &cdContrato)
{
    const QString cd = cdContrato.trimmed();
    // Eighteen digits fit in a 64-bit integer, whose maximum has nineteen, so the conversion below
    // cannot overflow.
    bool ok = !cd.isEmpty() && cd.size() <= 18;
    for (const QChar c : cd)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    q.setSQL(QStringLiteral(
        "select C.cdContrato, A.nmArquivo as dsArqRemessa, min(F.dtVencimento) as Inicial, max(F.dtVencimento) as Final"
        "  from cntFatura F"
        "  join cntContrato C on C.idContrato = F.idContrato"
        "  join cntArquivoCarne A on A.idArquivo = F.idArquivo"
        " where C.cdContrato = cast(:cd as bigint) and nullif(trim(A.nmArquivo), '') is not null"
        "   and A.nmArquivo <> 'NãoImpr.txt'"
        " group by C.cdContrato, A.nmArquivo"
        " order by substring(A.nmArquivo from 10 for 3), A.nmArquivo"));
    // Accepted text has digits only and never yields -1, so that value marks rejected input while
    // the query stays valid to open.
    q.bind(QStringLiteral("cd"), ok ? QVariant(cd.toLongLong()) : QVariant(qlonglong(-1)));
}

} // namespace booklets
