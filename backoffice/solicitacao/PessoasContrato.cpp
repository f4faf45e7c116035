/*
 * Looks up the people tied to a plan contract and, optionally, to a cemetery contract, and finds
 * the plan contract linked to a cemetery one. Contract numbers arrive as text and pass through
 * numero before being bound as parameters. PessoasContrato builds one union with a branch per
 * role, so each branch must give the same columns in the same order and with compatible types; the
 * names come from the first branch.
 */
#include "backoffice/solicitacao/PessoasContrato.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace backoffice {

namespace {

// A contract number as the callers type it: digits only, else no number (-1 matches no contract).
qint64 numero(const QString &texto)
{
    // Spaces around the number are accepted, and text that does not parse or does not fit 64 bits
    // gives -1: " 123 " becomes 123, "12a" becomes -1.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

} // namespace

QString ContratoPlanoDoCemiterio(db::Connection *conn, const QString &contratoCemiterio)
{
    // The inner select finds the linked plan contract's id and the outer one turns it into the
    // contract's number. The coalesce covers an unknown cemetery number, a null link and an id
    // without a contract, all of which give 0.
    const QVariant v = db::Volte(QStringLiteral("select coalesce((select C.cdContrato from cntContrato C"
                                                "  where C.idContrato = (select M.idContratoPlano from cmtContrato M"
                                                "                         where M.cdContrato = :cmt limit 1)), 0) as cdContrato"),
                                 QStringLiteral("cdContrato"), {{QStringLiteral("cmt"), numero(contratoCemiterio)}}, 0, conn);
    return QString::number(v.toLongLong());
}

std::unique_ptr<db::Query> PessoasContrato(db::Connection *conn, const QString &contratoTavoro, const QString &contratoCemiterio)
{
    // Blank text counts as no cemetery contract, just like "0". Other text that is not a number,
    // such as "abc", still adds the third branch, which is then bound to -1 and finds nobody.
    const bool comCemiterio = contratoCemiterio.trimmed() != QStringLiteral("0") && !contratoCemiterio.trimmed().isEmpty();
    // The holder branch drops a deceased holder, while the dependant branch has no such filter and
    // returns dtFalecimento for the caller to check. Religion, profession, marital status and
    // kinship are left joins, so a person lacking them still appears; the inner join to
    // tbgPessoaFisica means that a person without a row there does not. The empty dsParentesco and
    // the address texts are cast to varchar to keep the column types alike across the union.
    QString sql = QStringLiteral(R"(
select P.idPessoa, P.nmPessoa, PF.dtNascimento, PF.dtFalecimento, PF.cdCPF, PF.cdRG, PF.dsApelido,
       formatarCPF(PF.cdCPF) as cdCPFF, coalesce(R.nmReligiao, '') as nmReligiao, coalesce(PR.nmProfissao, '') as nmProfissao,
       coalesce(EC.dsEstadoCivil, '') as dsEstadoCivil, P.cdTelefones, P.cdFoneSMS, ''::varchar as dsParentesco,
       fnCalculaIdade(PF.dtNascimento, current_date) as Idade,
       C.idLogradouroCobra as idLogradouro, C.nnEnderecoCobra::varchar as nnEndereco,
       C.dsComplementoCobra::varchar as dsComplemento, C.dsPontoRefCobra::varchar as dsPontoRef, 0 as idParentesco
  from cntContrato C
  join tbgPessoa P on P.idPessoa = C.idPessoa
  join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
  left join tbgReligiao R on R.idReligiao = PF.idReligiao
  left join tbgProfissao PR on PR.idProfissao = PF.idProfissao
  left join tbgEstadoCivil EC on EC.idEstadoCivil = PF.idEstadoCivil
 where PF.dtFalecimento is null and C.cdContrato = :plano
union all
select P2.idPessoa, P2.nmPessoa, PF2.dtNascimento, PF2.dtFalecimento, PF2.cdCPF, PF2.cdRG, PF2.dsApelido,
       formatarCPF(PF2.cdCPF), coalesce(R.nmReligiao, ''), coalesce(PR.nmProfissao, ''), coalesce(EC.dsEstadoCivil, ''),
       P2.cdTelefones, P2.cdFoneSMS, coalesce(PA.dsParentesco, '')::varchar,
       fnCalculaIdade(PF2.dtNascimento, current_date),
       D.idLogradouroReside, D.nnEnderecoReside::varchar, D.dsComplementoReside::varchar, D.dsPontoRefReside::varchar,
       coalesce(PA.idParentesco, 0)
  from cntContrato C2
  join cntDependente D on D.idContrato = C2.idContrato
  left join tbgParentesco PA on PA.idParentesco = D.idParentesco
  join tbgPessoa P2 on P2.idPessoa = D.idPessoa
  join tbgPessoaFisica PF2 on PF2.idPessoa = P2.idPessoa
  left join tbgReligiao R on R.idReligiao = PF2.idReligiao
  left join tbgProfissao PR on PR.idProfissao = PF2.idProfissao
  left join tbgEstadoCivil EC on EC.idEstadoCivil = PF2.idEstadoCivil
 where C2.cdContrato = :plano
)");
    // This branch has no death filter either, so a deceased cemetery holder is listed. Its null
    // and 0 fill the reference point and kinship columns, which must stay in place for the union
    // to match.
    if (comCemiterio)
        sql += QStringLiteral(R"(union all
select P3.idPessoa, P3.nmPessoa, PF3.dtNascimento, PF3.dtFalecimento, PF3.cdCPF, PF3.cdRG, PF3.dsApelido,
       formatarCPF(PF3.cdCPF), coalesce(R.nmReligiao, ''), coalesce(PR.nmProfissao, ''), coalesce(EC.dsEstadoCivil, ''),
       P3.cdTelefones, P3.cdFoneSMS, ''::varchar, fnCalculaIdade(PF3.dtNascimento, current_date),
       C3.idLogradouro, C3.nnEndereco::varchar, C3.dsComplementoEndereco::varchar, null::varchar, 0
  from cmtContrato C3
  join tbgPessoa P3 on P3.idPessoa = C3.idPessoa
  join tbgPessoaFisica PF3 on PF3.idPessoa = P3.idPessoa
  left join tbgReligiao R on R.idReligiao = PF3.idReligiao
  left join tbgProfissao PR on PR.idProfissao = PF3.idProfissao
  left join tbgEstadoCivil EC on EC.idEstadoCivil = PF3.idEstadoCivil
 where C3.cdContrato = :cmt
)");
    // Position 2 is nmPessoa; placed after the last branch, the order applies to the whole union
    // and not to one select.
    sql += QStringLiteral(" order by 2");
    // One value serves both uses of :plano, in the holder and dependant branches.
    QVariantMap p{{QStringLiteral("plano"), numero(contratoTavoro)}};
    // The cmt value is bound only when the branch that names it was added, so the parameters match
    // the placeholders in the text.
    if (comCemiterio)
        p.insert(QStringLiteral("cmt"), numero(contratoCemiterio));
    return db::NovaQuery(sql, conn, p);
}

} // namespace backoffice
