/*
 * Fills the datasets of a partner's data sheet by running a fixed table of queries, one per
 * dataset, all keyed by the same partner.
 */
#include "partners/convenios/ImpressaoConveniado.h"

namespace convenios {

// An unknown partner leaves all five datasets open and empty. One without a branch still gets its
// main row, because the branch is a left join.
void TDadosDoRelatorio::Monta(int idConveniado)
{
    // Pairs each member dataset with its SQL. The loop below binds :id on every entry, so any
    // query added here must use that parameter.
    const struct {
        db::Query *q;
        const char *sql;
    } consultas[] = {
        {&qryDadosPrincipais,
         "select C.idConveniado, C.flPessoaFisica, trim(C.nmConveniado) as nmConveniado, C.cdRegistro, C.cdCPF, C.dsEmail, C.dsSite,"
         "       C.nnQualificacao, C.dsObservacao, C.dsTelefone1, C.dsTelefone2, C.nmContato1, C.nmContato2, C.cdFoneWhats,"
         "       trim(F.nmFilial) as nmFilial"
         "  from conConveniado C left join tbgFilial F on F.idFilial = C.idFilial where C.idConveniado = :id"},
        {&EnderecosRel,
         "select trim(V.nmLogradouro) as nmLogradouro, N.nnEndereco, trim(V.nmBairro) as nmBairro, trim(V.nmCidade) as nmCidade,"
         "       V.sgEstado, N.dsComplemento, N.dsTelefone1, N.dsTelefone2"
         "  from conEnderecoConveniado N join vwEndereco V on V.idLogradouro = N.idLogradouro where N.idConveniado = :id"
         " order by V.sgEstado, V.nmCidade, V.nmBairro, V.nmLogradouro, N.nnEndereco"},
        {&EspecialidadesRel,
         "select trim(E.nmEspecialidade) as nmEspecialidade from conEspecialidadeConveniado X"
         "  join conEspecialidade E on E.idEspecialidade = X.idEspecialidade where X.idConveniado = :id order by E.nmEspecialidade"},
        {&ServicosRel,
         "select trim(S.nmServico) as nmServico, trim(S.dsServico) as dsServico, X.vlServico, X.vlSemDesconto"
         "  from conServicoConveniado X join conServico S on S.idServico = X.idServico where X.idConveniado = :id"
         " order by S.nmServico"},
        {&ConveniosRel,
         "select dtInicio, dtFim, dsObservacao from conConvenio where idConveniado = :id order by dtInicio, dtFim"},
    };
    for (const auto &c : consultas) {
        // Closing first lets the same object be filled again for another partner: the previous
        // result is dropped before the SQL and key change.
        c.q->close();
        c.q->setSQL(QString::fromUtf8(c.sql));
        c.q->bind(QStringLiteral("id"), idConveniado);
        c.q->open();
    }
}

} // namespace convenios
