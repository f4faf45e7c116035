/*
 * Searches for people already registered under the same document or, when no document was typed,
 * the same name, and decides which answers the user may give to that list. MontaQry has to run
 * first: it fills Lista and leaves in idPessoaTitularInadimplentes the holder with two or more
 * overdue invoices, or 0. UsarPessoaDaLista, ContinuarCadastro and Cancelar test that id before
 * they answer, and the first two hand their result back in idPessoaRetorno.
 */
#include "registries/PessoaJaCadastrada.h"
#include "core/db/Query.h"
#include "core/util/Validadores.h"

const QString TPessoaJaCadastrada::MsgInadimplente = QStringLiteral(
    "CPF informado possui Contrato Inadimplente com 2 ou mais Faturas em aberto como titular. "
    "Deve se escolher esta pessoa para continuar o cadastro");

int TPessoaJaCadastrada::MontaQry()
{
    // Cleared before the query so a second search does not inherit the block or the rows of the
    // first.
    idPessoaTitularInadimplentes = 0;
    Lista.clear();
    db::Query q;
    // A cdCPF without digits, such as a bare mask, switches the search to the name; otherwise
    // flPessoaFisica picks the column compared with :cpf. Only fixed conditions enter through %1.
    // The left join keeps people without a contract and gives one row per contract to those with
    // several.
    q.setSQL(QStringLiteral(
        "select P.idPessoa, P.nmPessoa,"
        " case when P.flPessoaFisica then formatarCPF(P.cdCPF) else formatarCNPJ(P.cdCNPJ) end as cdCPF,"
        " P.cdRG, P.dtNascimento,"
        " case when P.flPessoaFisica then fnContratosCPF(P.cdCPF) else fnContratosCNPJ(P.cdCNPJ) end as cdContrato,"
        " P.dtFalecimento,"
        " case when C.idContrato is not null and not fnEhDependente(P.idPessoa) then 'Titular'"
        "      when C.idContrato is null and fnEhDependente(P.idPessoa) then 'Dependente' else '' end as Tipo,"
        " case when P.flPessoaFisica then fnQtdVencidasCPF(P.cdCPF) else 0 end as QtdVencidas"
        " from vwPessoa P"
        " left join cntContrato C on C.idPessoa = P.idPessoa"
        " where %1"
        " order by P.nmPessoa").arg(util::RetornaNumeros(cdCPF).isEmpty()
                                        ? QStringLiteral("fnSemAcento(rtrim(P.nmPessoaOriginal)) = fnSemAcento(rtrim(:nome))")
                                        : flPessoaFisica ? QStringLiteral("P.cdCPF = :cpf")
                                                         : QStringLiteral("P.cdCNPJ = :cpf")));
    q.bind(QStringLiteral("cpf"), util::RetornaNumeros(cdCPF));
    q.bind(QStringLiteral("nome"), nmPessoa);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        TPessoaListada p;
        p.idPessoa = q.fieldByName(QStringLiteral("idPessoa")).asInteger();
        p.nmPessoa = q.fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
        p.cdCPF = q.fieldByName(QStringLiteral("cdCPF")).asString();
        p.cdRG = q.fieldByName(QStringLiteral("cdRG")).asString();
        p.dtNascimento = q.fieldByName(QStringLiteral("dtNascimento")).asDate();
        p.dtFalecimento = q.fieldByName(QStringLiteral("dtFalecimento")).asDate();
        p.cdContrato = q.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
        p.Tipo = q.fieldByName(QStringLiteral("Tipo")).asString();
        p.QtdVencidas = q.fieldByName(QStringLiteral("QtdVencidas")).asInteger();
        // One overdue invoice does not block, two do. With several matching rows the last one in
        // name order is kept.
        if (p.Tipo == QLatin1String("Titular") && p.QtdVencidas > 1)
            idPessoaTitularInadimplentes = p.idPessoa;
        Lista.push_back(p);
    }
    return Lista.size();
}

bool TPessoaJaCadastrada::ApresentacaoCPF() const
{
    // Compared as digits: the list shows the formatted number, callers give bare digits.
    const QString digitos = util::RetornaNumeros(cdCPF);
    // Without this guard an empty cdCPF would equal the digits of a listed person who has no
    // document.
    if (digitos.isEmpty())
        return false;
    for (const auto &p : Lista)
        if (util::RetornaNumeros(p.cdCPF) == digitos)
            return true;
    return false;
}

TPessoaJaCadastrada::Resposta TPessoaJaCadastrada::UsarPessoaDaLista(int idSelecionado)
{
    // Tested before the empty selection, so with a blocked holder an id of 0 gets MsgInadimplente.
    if (idPessoaTitularInadimplentes > 0 && idSelecionado != idPessoaTitularInadimplentes)
        return {false, false, MsgInadimplente};
    if (idSelecionado <= 0)
        return {false, false, QStringLiteral("Selecione a pessoa na lista.")};
    idPessoaRetorno = idSelecionado;
    return {true, true, QString()};
}

TPessoaJaCadastrada::Resposta TPessoaJaCadastrada::ContinuarCadastro(int idSelecionado)
{
    // With a blocked holder, continuing is accepted for that person alone, who then becomes the
    // result.
    if (idPessoaTitularInadimplentes > 0) {
        if (idSelecionado != idPessoaTitularInadimplentes)
            return {false, false, MsgInadimplente};
        idPessoaRetorno = idPessoaTitularInadimplentes;
        return {true, true, QString()};
    }
    // 0 tells the caller that no listed person was taken; the selection is ignored here.
    idPessoaRetorno = 0;
    return {true, true, QString()};
}

TPessoaJaCadastrada::Resposta TPessoaJaCadastrada::Cancelar(int idSelecionado) const
{
    // While a blocked holder exists both paths answer false; choosing the holder merely drops the
    // message.
    if (idPessoaTitularInadimplentes > 0) {
        if (idSelecionado != idPessoaTitularInadimplentes)
            return {false, false, MsgInadimplente};
        return {false, false, QString()};
    }
    return {true, false, QString()};
}
