/*
 * Reads the data a referral guide needs and checks the guide before it is saved. The contract
 * comes first, with its payment status and permit; then each list depends on an earlier choice:
 * the speciality gives the agreements, and the agreement gives the addresses and, with the
 * speciality, the professionals. The lists go through one helper that turns rows into key and
 * label pairs. ValidaGuia touches no database and judges only the values handed to it.
 */
#include "partners/convenios/Guias.h"

#include "core/db/Query.h"

namespace convenios {

namespace {

// Reads by position: each query passed here must select the integer key first and the label
// second, and have its parameters bound already, since this is where it is opened.
TItens itens(db::Query &q)
{
    q.open();
    TItens r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(0).asInteger(), q.field(1).asString()});
    return r;
}

} // namespace

// The left joins let a contract without a new accession or a commercial payment status still be
// found. A missing permit row becomes 0 through coalesce, and ValidaGuia refuses a `permissao` of
// 0 on a new guide.
TContratoGuia ContratoDaGuia(int idContrato)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select C.cdContrato, C.dtAdesao, trim(S.nmStatus) as nmStatus, NA.dtNovaAdesao, trim(A.nmStatusAdimplencia) as nmStatusAdimplencia,"
        "       coalesce(P.idStatusAdimplenciaGuia, 0) as idStatusAdimplenciaGuia"
        "  from cntContrato C join cntStatus S on S.idStatus = C.idStatus"
        "  left join vwContratoNovaAdesao NA on NA.idContrato = C.idContrato"
        "  left join comStatusAdimplencia A on A.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
        "  left join ConGuiaStatusAdimplenciaPermite P on P.idStatusAdimplencia = C.idStatusAdimplenciaComercial"
        " where C.idContrato = :c"));
    q.bind(QStringLiteral("c"), idContrato);
    q.open();
    TContratoGuia r;
    // An unknown contract is no error: the result keeps its defaults, so callers must test
    // `achado` before using the other fields.
    if (q.isEmpty())
        return r;
    r.achado = true;
    r.idContrato = idContrato;
    r.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asInteger();
    r.dtAdesao = q.fieldByName(QStringLiteral("dtAdesao")).asDate();
    r.dtNovaAdesao = q.fieldByName(QStringLiteral("dtNovaAdesao")).asDate();
    r.nmStatus = q.fieldByName(QStringLiteral("nmStatus")).asString();
    r.nmStatusAdimplencia = q.fieldByName(QStringLiteral("nmStatusAdimplencia")).asString();
    r.idStatusAdimplenciaGuia = q.fieldByName(QStringLiteral("idStatusAdimplenciaGuia")).asInteger();
    return r;
}

// The second exists does not look at :esp, so a partner with such a sub-partner is listed for
// whatever speciality is chosen. Using exists keeps an agreement from appearing twice when both
// conditions hold. An agreement without an end date gets a label that stops after " a ".
TItens ConveniosDaEspecialidade(int idEspecialidade)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select C.idConvenio, trim(P.nmConveniado) || ' -  ' || to_char(C.dtInicio, 'DD/MM/YYYY') || ' a '"
        "       || coalesce(to_char(C.dtFim, 'DD/MM/YYYY'), '')"
        "  from conConvenio C join conConveniado P on P.idConveniado = C.idConveniado"
        " where fnConvenioVigente(C.dtInicio, C.dtFim, current_date)"
        "   and (exists (select 1 from conEspecialidadeConveniado E where E.idConveniado = P.idConveniado and E.idEspecialidade = :esp)"
        "        or exists (select 1 from conConveniado S join conEspecialidadeConveniado E on E.idConveniado = S.idConveniado"
        "                    where S.idConveniadoSuperior = P.idConveniado and E.idEspecialidade = 5))"
        " order by P.nmConveniado, C.idConvenio"));
    q.bind(QStringLiteral("esp"), idEspecialidade);
    return itens(q);
}

// concat_ws leaves out null parts with their comma, so an address without a number reads "street,
// district, city - UF". The state is joined with ||, where a null would blank the whole label,
// hence its coalesce.
TItens EnderecosDoConvenio(int idConvenio)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select N.idEnderecoConveniado, concat_ws(', ', trim(V.nmLogradouro), trim(N.nnEndereco), trim(V.nmBairro), trim(V.nmCidade))"
        "       || ' - ' || coalesce(V.sgEstado, '')"
        "  from conConvenio C join conEnderecoConveniado N on N.idConveniado = C.idConveniado"
        "  join vwEndereco V on V.idLogradouro = N.idLogradouro"
        " where C.idConvenio = :c order by V.nmLogradouro, N.idEnderecoConveniado"));
    q.bind(QStringLiteral("c"), idConvenio);
    return itens(q);
}

// When the agreement's own partner is a natural person the first join finds nothing and the list
// is empty. The key returned is the professional's idConveniado.
TItens ProfissionaisDoConvenio(int idConvenio, int idEspecialidade)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select S.idConveniado, trim(S.nmConveniado)"
        "  from conConvenio C join conConveniado P on P.idConveniado = C.idConveniado and not P.flPessoaFisica"
        "  join conConveniado S on S.idConveniadoSuperior = P.idConveniado and S.flPessoaFisica"
        " where C.idConvenio = :c"
        "   and exists (select 1 from conEspecialidadeConveniado E where E.idConveniado = S.idConveniado and E.idEspecialidade = :esp)"
        " order by S.nmConveniado, S.idConveniado"));
    q.bind(QStringLiteral("c"), idConvenio);
    q.bind(QStringLiteral("esp"), idEspecialidade);
    return itens(q);
}

// The order decides which message the user sees, since only the first failure is returned. An
// empty optional means the guide may be saved.
std::optional<TRecusa> ValidaGuia(const TDadosGuia &d)
{
    auto recusa = [](const char *msg, const char *campo) {
        return std::optional<TRecusa>(TRecusa{QString::fromUtf8(msg), QString::fromLatin1(campo), true});
    };
    if (d.idContrato <= 0)
        return recusa("Informe o Contrato", "edtCdContrato");
    if (d.idPessoaPaciente <= 0)
        return recusa("Informe o Paciente", "edtCdContrato");
    // The permit matters only for a new guide; an existing one can still be changed after the
    // contract loses it.
    if (d.inclusao && d.permissao <= 0)
        return recusa("Contrato Inadimplente! Sem Permissão Para Gerar Guia de Encaminhamento.", "edtCdContrato");
    // A default QDate or QTime is invalid, so a field left blank is refused here just like a
    // mistyped one.
    if (!d.dtAtendimento.isValid())
        return recusa("A Data de Atendimento digitada é inválida.", "edtDtAtendimento");
    if (!d.hrAtendimento.isValid())
        return recusa("A Hora de Atendimento digitada é inválida.", "edtHrAtendimento");
    if (d.idEspecialidade <= 0)
        return recusa("Selecione uma Especialidade.", "cmbEspecialidade");
    if (d.idConvenio <= 0)
        return recusa("Selecione um Conveniado.", "cmbConvenio");
    if (d.idEnderecoConveniado <= 0)
        return recusa("Selecione um Local.", "cmbEndereco");
    return std::nullopt;
}

} // namespace convenios
