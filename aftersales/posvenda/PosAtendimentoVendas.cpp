/*
 * Supplies what a follow-up call needs: the sale's data, the panel to show and the text to read
 * out. LeDadosPosAtendimento reads the overdue count that PainelDoTempo takes, together with the
 * contract's age bucket, to choose the panel. The texts are constants whose $...$ marks are left
 * for the caller to replace with the data read. Nothing is written to the database and no state is
 * kept between calls.
 */
#include "aftersales/posvenda/PosAtendimentoVendas.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace aftersales {


DadosPosAtendimento LeDadosPosAtendimento(db::Connection *c, int idVenda)
{
    // The first true flag decides Forma, so a contract with both flCobraEmCasa and flGeraBoleto
    // reads 'Cob. Domícilio', and one with no flag reads 'Carnê'. Bonus comes from the contract's
    // flUnico service with the lowest idServicoContrato. The contract and the after-sales record
    // are inner joins: a sale lacking either returns no row. The overdue view is a left join, so a
    // contract absent from it counts as 0.
    auto q = db::NovaQuery(QStringLiteral(R"(
select V.nmCliente,
       case when C.flCobraEmCasa then 'Cob. Domícilio' when C.flGeraBoleto then 'Boleto'
            when C.flGeraRecorrencia then 'Recorrência' when C.flGeraDebito then 'Débito' else 'Carnê' end as Forma,
       fnServicosContrato(C.idContrato) as Servicos,
       (select S.qtBonusConvalescente from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
         where SC.idContrato = C.idContrato and S.flUnico order by SC.idServicoContrato limit 1) as Bonus,
       P.idPosVenda, coalesce(Q.QtdVencidas, 0) as QtdVencida
  from comVenda V
  join cntContrato C on C.cdContrato = V.cdContrato
  join comPosVenda P on P.idVenda = V.idVenda
  left join comStatusAdimplencia SA on SA.idStatusAdimplencia = C.idStatusAdimplenciaComercial
  left join vwQtdFaturaAbertaContrato Q on Q.idContrato = C.idContrato
 where V.idVenda = :v)"),
                           c, {{QStringLiteral("v"), idVenda}});
    DadosPosAtendimento d;
    // The defaults go back with encontrado still false, which is how a caller tells a sale not
    // found from one with zero overdue fees.
    if (q->eof())
        return d;
    d.encontrado = true;
    d.nmCliente = q->fieldByName(QStringLiteral("nmCliente")).asString().trimmed();
    d.Forma = q->fieldByName(QStringLiteral("Forma")).asString();
    d.Servicos = q->fieldByName(QStringLiteral("Servicos")).asString();
    d.Bonus = q->fieldByName(QStringLiteral("Bonus")).asString();
    d.idPosVenda = q->fieldByName(QStringLiteral("idPosVenda")).asInteger();
    d.QtdVencida = q->fieldByName(QStringLiteral("QtdVencida")).asInteger();
    return d;
}

// Only bucket 2 looks at the overdue count: (2, 1) gives pa45Vencido, (2, 0) gives pa45Pago, and
// (3, 1) gives pa75 regardless. The case numbers are the values of TempoContrato in
// StatusPosVenda.h and must change with them. The audit bucket and unknown values fall to
// paNenhum.
PainelPosAtendimento PainelDoTempo(int idTempoContrato, int QtdVencida)
{
    switch (idTempoContrato) {
    case 2:
        return QtdVencida > 0 ? pa45Vencido : pa45Pago;
    case 3:
        return pa75;
    case 4:
        return pa120;
    default:
        return paNenhum;
    }
}

// $nmCliente$ is the only mark here; replacement has to match it exactly, dollar signs included.
QString Texto45Pago()
{
    return QStringLiteral("Bom dia Senhor(a) $nmCliente$ aqui é da TAVORO, Assistência Familiar Lumeira, nós estamos entrando em contato "
             "para agradecer o pagamento da sua primeira mensalidade.\n\n"
             "Lembramos que a lista dos nossos parceiros credenciados está disponível no nosso site e no nosso aplicativo, "
             "para o senhor(a) e para cada um dos seus dependentes.\n\n"
             "O seu plano também conta com serviços adicionais; caso ainda não os tenha, podemos oferecer: tanatopraxia, "
             "velório, jazigo e cremação.\n\n"
             "E, se o senhor(a) tiver o seguro, lembramos que ele está ativo e à sua disposição.");
}

// Besides $nmCliente$ this text carries $nmFormaPagamento$. The payment wording read above is in
// the field Forma, so mark and field do not share a name.
QString Texto45Vencido()
{
    return QStringLiteral("Bom dia Senhor(a) $nmCliente$ aqui é da TAVORO, Assistência Familiar Lumeira,  nós identificamos que o pagamento "
             "da sua mensalidade ainda não foi realizado e gostaríamos de ajudar.\n\n"
             "1. Forma de pagamento.  $nmFormaPagamento$\n\n"
             "Para a cobrança em domicílio podemos cadastrar um cartão; caso o senhor(a) prefira, enviamos o boleto "
             "atualizado do mês.\n\n"
             "Agradecemos a atenção e tenha um ótimo dia!");
}

// Takes the client's name only, so it can be filled without the services or the bonus.
QString Texto75()
{
    return QStringLiteral("Bom dia Senhor(a) $nmCliente$ aqui é da TAVORO, Assistência Familiar Lumeira, nós agradecemos o pagamento "
             "das suas mensalidades.\n\n"
             "Lembramos que o grupo conta com rede própria de atendimento: centrais de velório, cemitérios, clínicas, "
             "óticas, postos de coleta de laboratório e pontos de atendimento médico, com datas de consultas disponíveis.\n\n"
             "Oferecemos também recargas e empréstimo consignado.\n\n"
             "Vamos enviar imagens das instalações da sua região e as nossas novidades.");
}

// Needs three values: $nmCliente$, $dsServico$ and $qtdConv$. The last two have no field of the
// same name in DadosPosAtendimento, so a replacement driven by field names would leave them in the
// text.
QString Texto120()
{
    return QStringLiteral("Bom dia Senhor(a)  $nmCliente$  aqui é da TAVORO, Assistência Familiar Lumeira, nós agradecemos o pagamento "
             "das suas mensalidades; o período de carência terminou.\n\n"
             "O seu plano ativo é: $dsServico$.\n\n"
             "O senhor(a) conta com equipamentos de convalescença sem custo para $qtdConv$ ou para locação, e com "
             "facilidades para a sua compra.\n\n"
             "Ajudamos também com a documentação do seguro DPVAT e um parceiro oferece desconto nos processos de "
             "pensão.\n\n"
             "Agradecemos a atenção e tenha um ótimo dia!");
}

} // namespace aftersales
