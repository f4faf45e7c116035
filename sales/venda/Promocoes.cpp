/*
 * Reads the promotions that fit a sale and turns a chosen one into a waiting-period date.
 * MontaPromocao fills the list, IndicePromocaoObrigatoria searches it, and DataCarenciaProposta
 * works on a single entry or on none. The referral half is separate: PromocaoIndicouGanhou gives a
 * promotion key, and ValidaContratoIndicacao uses such a key to decide which contract statuses are
 * accepted. The queries only read, and no state is kept between calls.
 */
#include "sales/venda/Promocoes.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace venda {

QList<TcomPromocaoVendaCarenciaValorAdesao> MontaPromocao(const QDate &dtVenda, int idTipoVenda, int idFilial,
                                                           int idCargo, int idPromocaoDaVenda)
{
    QList<TcomPromocaoVendaCarenciaValorAdesao> lista;
    if (!dtVenda.isValid())
        return lista;
    // Dates are compared without their time, so a promotion ending on the sale date still counts
    // for that whole day. The inner joins require a link to the type, the branch and the role at
    // once. The union drops equal rows, so the sale's own promotion appears once even when it is
    // also in force, and the ordering by name applies to the combined result.
    auto q = db::NovaQuery(QStringLiteral(
        "select P.* from comPromocaoVendaCarenciaValorAdesao P"
        "  join comPromocaoVendaCarenciaValorAdesaoTipoVenda T on T.idPromocao = P.idPromocao"
        "  join comPromocaoVendaCarenciaValorAdesaoFilial F on F.idPromocao = P.idPromocao"
        "  join comPromocaoVendaCarenciaValorAdesaoCargo C on C.idPromocao = P.idPromocao"
        " where (P.flZeraCarencia or P.flZeraAdesao or P.flCarenciaReduzida)"
        "   and cast(P.dtInicio as date) <= :dt and cast(P.dtFinal as date) >= :dt"
        "   and T.idTipoVenda = :tipo and F.idFilial = :filial and C.idCargo = :cargo"
        " union"
        " select P.* from comPromocaoVendaCarenciaValorAdesao P where P.idPromocao = :propria"
        " order by nmPromocao"), nullptr,
        {{QStringLiteral("dt"), dtVenda}, {QStringLiteral("tipo"), idTipoVenda}, {QStringLiteral("filial"), idFilial},
         {QStringLiteral("cargo"), idCargo}, {QStringLiteral("propria"), idPromocaoDaVenda}});
    for (q->first(); !q->eof(); q->next()) {
        TcomPromocaoVendaCarenciaValorAdesao p;
        p.idPromocao = q->fieldByName(QStringLiteral("idPromocao")).asInteger();
        p.nmPromocao = q->fieldByName(QStringLiteral("nmPromocao")).asString().trimmed();
        p.dtInicio = q->fieldByName(QStringLiteral("dtInicio")).asDateTime();
        p.dtFinal = q->fieldByName(QStringLiteral("dtFinal")).asDateTime();
        p.flZeraCarencia = q->fieldByName(QStringLiteral("flZeraCarencia")).asBoolean();
        p.flZeraAdesao = q->fieldByName(QStringLiteral("flZeraAdesao")).asBoolean();
        p.flObrigatoria = q->fieldByName(QStringLiteral("flObrigatoria")).asBoolean();
        p.flCarenciaReduzida = q->fieldByName(QStringLiteral("flCarenciaReduzida")).asBoolean();
        p.nnQtdDias = q->fieldByName(QStringLiteral("nnQtdDias")).asInteger();
        lista << p;
    }
    return lista;
}

// With several mandatory entries the list order decides; in a list from MontaPromocao that is the
// first by name.
int IndicePromocaoObrigatoria(const QList<TcomPromocaoVendaCarenciaValorAdesao> &lista)
{
    for (int i = 0; i < lista.size(); ++i)
        if (lista[i].flObrigatoria)
            return i;
    return -1;
}

// The zero flag is tested first, so it wins when a promotion carries both flags. For a sale on
// 10/01/2024, a zero promotion gives 10/01/2024, a reduced one of 30 days gives 09/02/2024, and no
// promotion, or one that only waives the adhesion, gives 09/04/2024.
QDate DataCarenciaProposta(const QDate &dtVenda, const TcomPromocaoVendaCarenciaValorAdesao *promocao)
{
    if (promocao && promocao->flZeraCarencia)
        return dtVenda;
    if (promocao && promocao->flCarenciaReduzida)
        return dtVenda.addDays(promocao->nnQtdDias);
    return dtVenda.addDays(90);
}

int PromocaoIndicouGanhou(const QDate &dtVenda, int idTipoVenda, int idFilial)
{
    if (!dtVenda.isValid() || idTipoVenda <= 0 || idFilial <= 0)
        return 0;
    // When several referral promotions overlap, the lowest key is taken, so the choice does not
    // depend on the order in which rows come back.
    return db::Volte(QStringLiteral(
        "select G.idPromocaoGanhou from comPromocaoIndicouGanhou G"
        "  join comPromocaoIndicouGanhouTipoVenda T on T.idPromocaoGanhou = G.idPromocaoGanhou and T.idTipoVenda = :tipo"
        "  join comPromocaoIndicouGanhouFilial F on F.idPromocaoGanhou = G.idPromocaoGanhou and F.idFilial = :filial"
        " where cast(G.dtInicio as date) <= :dt and cast(G.dtFinal as date) >= :dt"
        " order by G.idPromocaoGanhou limit 1"), QStringLiteral("idPromocaoGanhou"),
        {{QStringLiteral("tipo"), idTipoVenda}, {QStringLiteral("filial"), idFilial}, {QStringLiteral("dt"), dtVenda}}, 0)
        .toInt();
}

ResultadoIndicacao ValidaContratoIndicacao(int idContrato, int idPromocaoIndicouGanhou)
{
    ResultadoIndicacao r;
    // One service with idVevevServico 6 is enough to refuse the contract. This runs before the
    // status test, so its message wins when both would refuse.
    const bool funcionario = db::Volte(QStringLiteral(
        "select exists (select 1 from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        "                where SC.idContrato = :c and S.idVevevServico = 6) as f"), QStringLiteral("f"),
        {{QStringLiteral("c"), idContrato}}).toBool();
    if (funcionario) {
        r.mensagem = QStringLiteral("Contrato Funcionário Não Pode Ser Indicado!");
        return r;
    }
    // The left join keeps a contract without a person row, so a missing holder does not become a
    // refusal. An unknown contract gives no row and is refused below with the same message as a
    // status not linked to the promotion.
    auto q = db::NovaQuery(QStringLiteral(
        "select C.cdContrato, P.nmPessoa as Titular,"
        "       exists (select 1 from comPromocaoIndicouGanhouStatusAdimplencia A where A.idPromocaoGanhou = :g"
        "                  and A.idStatusAdimplencia = C.idStatusAdimplenciaComercial) as aceito"
        "  from cntContrato C left join tbgPessoa P on P.idPessoa = C.idPessoa where C.idContrato = :c"), nullptr,
        {{QStringLiteral("c"), idContrato}, {QStringLiteral("g"), idPromocaoIndicouGanhou}});
    if (q->isEmpty() || !q->fieldByName(QStringLiteral("aceito")).asBoolean()) {
        r.mensagem = QStringLiteral("Status Adimplência do Contrato não Pode Ser Indicado!");
        return r;
    }
    r.aceito = true;
    r.texto = QString::number(q->fieldByName(QStringLiteral("cdContrato")).asInteger()) + QStringLiteral(" - ")
              + q->fieldByName(QStringLiteral("Titular")).asString().trimmed();
    return r;
}

} // namespace venda
