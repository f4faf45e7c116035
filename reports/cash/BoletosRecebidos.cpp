#include "reports/cash/BoletosRecebidos.h"

namespace caixa {

namespace {

QString BaseBoletosRecebidos(const FiltrosCaixa &f)
{
    auto fc = [&f](const char *alias) {
        return f.filiaisContratos.isEmpty() ? QString()
                                            : QStringLiteral(" and %1.idFilial = any (cast(:fc as integer[]))").arg(QLatin1String(alias));
    };
    QString s = QStringLiteral(
        "SELECT coalesce(C1.cdContrato::text, O2.cdOS::text, V3.cdVenda::text, V4.cdVenda::text, C5.cdContrato::text) as cdCodigo,"
        " coalesce(P1.nmPessoa, P2.nmPessoa, P3.nmPessoa, P4.nmPessoa, P5.nmPessoa)::text as nmPessoa,"
        " F.idFatura, F.cdReferencia::text as cdReferencia, B.vlDocumento, B.vlLiquido, B.dtVencimento,"
        " R.dtInclusao as dtRecebimento, R.idUsuario, U.nmUsuario::text as nmUsuario,"
        " coalesce(F1.idFilial, F2.idFilial, F3.idFilial, F4.idFilial, F5.idFilial) as idFilial,"
        " coalesce(F1.nmFilial, F2.nmFilial, F3.nmFilial, F4.nmFilial, F5.nmFilial)::text as nmFilial,"
        " R.idFilial as idFilialBaixa, FB.nmFilial::text as nmFilialBaixa,"
        " coalesce(to_char(F.dtPago, 'DD/MM/YYYY'), '') as dtPago, coalesce(trim(PB.nmLogin), '')::text as nmLoginBaixa,"
        " TF.nmTipoFatura::text as nmTipoFatura, B.cdCodBarras,"
        " row_number() over (partition by F.idPessoaBaixa order by R.idFilial, R.idUsuario, R.dtInclusao, R.idBoletoRecebido) as ID"
        " FROM cntBoletosRecebidos R"
        " join vwBoletoUnificado B on B.idBoleto = R.idBoleto and B.idBancoBoleto = R.idBancoBoleto and B.idFatura = R.idFatura"
        " join cntFatura F on F.idFatura = R.idFatura"
        " join vwUsuario U on R.idUsuario = U.idPessoa"
        " left join segUsuario PB on PB.idPessoa = F.idPessoaBaixa"
        " join tbgFilial FB on FB.idFilial = R.idFilial"
        " join cntTipoFatura TF on TF.idTipoFatura = F.idTipoFatura"
        " left join cntContrato C1 on C1.idContrato = F.idContrato left join tbgPessoa P1 on P1.idPessoa = C1.idPessoa"
        " left join tbgFilial F1 on F1.idFilial = C1.idFilial%1"
        " left join funFaturaOS FO2 on FO2.idFatura = F.idFatura left join funOS O2 on O2.idOS = FO2.idOS"
        " left join tbgPessoa P2 on P2.idPessoa = O2.idSolicitante left join tbgFilial F2 on F2.idFilial = O2.idFilialCadastro%2"
        " left join funFaturaVenda FV3 on FV3.idFatura = F.idFatura left join funVenda V3 on V3.idVenda = FV3.idVenda"
        " left join tbgPessoa P3 on P3.idPessoa = V3.idPessoa left join tbgFilial F3 on F3.idFilial = V3.idFilialVende%3"
        " left join cmtFaturaVenda FV4 on FV4.idFatura = F.idFatura left join cmtVenda V4 on V4.idVenda = FV4.idVenda"
        " left join tbgPessoa P4 on P4.idPessoa = V4.idPessoaCompra left join tbgFilial F4 on F4.idFilial = V4.idFilial%4"
        " left join cmtFaturaCarne FK5 on FK5.idFatura = F.idFatura left join cmtCarne K5 on K5.idCarne = FK5.idCarne"
        " left join cmtContrato C5 on C5.idContrato = K5.idContrato left join tbgPessoa P5 on P5.idPessoa = C5.idPessoa"
        " left join tbgFilial F5 on F5.idFilial = C5.idFilial%5"
        " WHERE R.dtInclusao >= :ini and R.dtInclusao < :fim"
        " and R.idFilial = any (cast(:vis as integer[]))")
                    .arg(fc("F1"), fc("F2"), fc("F3"), fc("F4"), fc("F5"));
    if (!f.filiaisBaixadas.isEmpty())
        s += QStringLiteral(" and R.idFilial = any (cast(:fb as integer[]))");
    if (!f.idUsuarios.isEmpty())
        s += QStringLiteral(" and R.idUsuario = any (cast(:usu as integer[]))");
    if (!f.idTipoFatura.isEmpty())
        s += QStringLiteral(" and F.idTipoFatura = any (cast(:tipos as integer[]))");
    if (f.idFilialAdmBaixa > 0)
        s += QStringLiteral(" and FB.idFilialAdministrativa = :fadm");
    if (f.idRegional > 0)
        s += QStringLiteral(" and FB.idRegional = :reg");
    if (!f.filiaisContratos.isEmpty())
        s += QStringLiteral(" and (F1.idFilial is not null or F2.idFilial is not null or F3.idFilial is not null"
                            " or F4.idFilial is not null or F5.idFilial is not null)");
    return s;
}

db::ConsultaMontada NovaBoletos(const FiltrosCaixa &f, const QString &sql)
{
    db::ConsultaMontada c(sql);
    c.valor(QStringLiteral("ini"), f.diaInicio)
        .valor(QStringLiteral("fim"), f.diaFim)
        .valor(QStringLiteral("vis"), db::ArrayDeChaves(f.filiaisVisiveis))
        .valor(QStringLiteral("fb"), db::ArrayDeChaves(f.filiaisBaixadas))
        .valor(QStringLiteral("fc"), db::ArrayDeChaves(f.filiaisContratos))
        .valor(QStringLiteral("usu"), db::ArrayDeChaves(f.idUsuarios))
        .valor(QStringLiteral("tipos"), db::ArrayDeChaves(f.idTipoFatura))
        .valor(QStringLiteral("fadm"), f.idFilialAdmBaixa)
        .valor(QStringLiteral("reg"), f.idRegional);
    return c;
}

} // namespace

db::ConsultaMontada ConsultaBoletosRecebidos(const FiltrosCaixa &f)
{
    return NovaBoletos(f, BaseBoletosRecebidos(f) + QStringLiteral(" ORDER BY idFilialBaixa, idUsuario, dtRecebimento, ID"));
}

db::ConsultaMontada ConsultaResumoBoletosRecebidos(const FiltrosCaixa &f)
{
    return NovaBoletos(f, QStringLiteral("SELECT X.nmFilialBaixa, sum(X.vlDocumento)::numeric as vlTotal,"
                                  " sum(X.vlLiquido)::numeric as vlTotalLiquido, count(*) as Qtd FROM (")
                       + BaseBoletosRecebidos(f) + QStringLiteral(") X GROUP BY X.nmFilialBaixa ORDER BY X.nmFilialBaixa"));
}

} // namespace caixa
