/*
 * Supplies the contract window's choice lists and the small database reads around them. The list
 * functions only describe a query, its key and text columns and its first entry; running it is
 * left to the caller. The other functions query at once and return plain values: whole records go
 * through registro, enrichment rows through itens, and single values through db::Volte. The one
 * piece of state kept between calls is the constant table of address levels.
 */
#include "contracts/contrato/ListasContrato.h"
#include "contracts/contrato/OperacoesContrato.h"
#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"

namespace contrato {

namespace {

// One row by id, by lower-case column; its text goes to the SQL dumps under `dump` when one is named.
QVariantMap registro(const QString &sql, int id, const QString &dump = QString())
{
    QVariantMap r;
    db::Query q;
    // The query must name its parameter :id, since that is the only one bound here.
    q.setSQL(sql);
    q.bind(QStringLiteral("id"), id);
    // The dump comes after the bind and before the open, so the text has already been handed over
    // if opening fails.
    if (!dump.isEmpty())
        SalvaDiagnosticoSQL(q, dump);
    q.open();
    // Only the current row is read, with no move to a next one. With no row the map stays empty,
    // and callers rely on that to get empty texts and zeros. Keys are lowered here, so a lookup
    // must be written "cdcep", not "cdCEP".
    if (!q.isEmpty())
        for (const QString &c : q.fieldNames())
            r.insert(c.toLower(), q.value(c));
    return r;
}

// The query must take :id and return idRegistro besides every name in `colunas`; idRegistro goes
// to its own field and not among the texts.
QList<ItemEnriquecimento> itens(const QString &sql, int idPessoa, const QStringList &colunas)
{
    QList<ItemEnriquecimento> r;
    auto q = db::NovaQuery(sql, nullptr, {{QStringLiteral("id"), idPessoa}});
    for (q->first(); !q->eof(); q->next()) {
        ItemEnriquecimento it;
        it.idRegistro = q->fieldByName(QStringLiteral("idRegistro")).asInteger();
        // Texts follow the order of `colunas`, not that of the select, so a reader finds them by
        // position: for contacts, 0 is the type, 1 the sequence and 2 the contact.
        for (const QString &c : colunas)
            it.colunas << q->fieldByName(c).asString().trimmed();
        r << it;
    }
    return r;
}

} // namespace

// The key and text names must match columns of the query beside them, so renaming one means
// changing both.
ListaEscolha Lista(ListaContrato qual)
{
    switch (qual) {
    // A branch whose flDesativada is null is left out too, because "not null" is not true in SQL.
    case ListaContrato::Filiais:
        return {QStringLiteral("select idFilial, nmFilial from tbgFilial where not flDesativada order by nmFilial"),
                QStringLiteral("idFilial"), QStringLiteral("nmFilial"), QStringLiteral("-- SELECIONE UMA FILIAl")};
    case ListaContrato::MotivosCompra:
        return {QStringLiteral("select idMotivoCompra, dsMotivoCompra from TbgMotivoCompra order by dsMotivoCompra"),
                QStringLiteral("idMotivoCompra"), QStringLiteral("dsMotivoCompra"), QStringLiteral("-- NENHUM MOTIVO --")};
    case ListaContrato::Publicidades:
        return {QStringLiteral("select idUltimaPublicidade, dsUltimaPublicidade from TbgUltimaPublicidade"
                               " order by dsUltimaPublicidade"),
                QStringLiteral("idUltimaPublicidade"), QStringLiteral("dsUltimaPublicidade"),
                QStringLiteral("-- NENHUMA PUBLICIDADE --")};
    case ListaContrato::Concorrentes:
        return {QStringLiteral("select idConcorrente, nmConcorrente from tbgConcorrente order by nmConcorrente"),
                QStringLiteral("idConcorrente"), QStringLiteral("nmConcorrente"), QStringLiteral("--SEM CONCORRENTE")};
    case ListaContrato::Status:
        return {QStringLiteral("select idStatus, nmStatus from cntStatus order by nmStatus"), QStringLiteral("idStatus"),
                QStringLiteral("nmStatus"), QString()};
    case ListaContrato::Tipos:
        return {QStringLiteral("select idTipo, dsTipo from cntTipoContrato order by dsTipo desc"), QStringLiteral("idTipo"),
                QStringLiteral("dsTipo"), QString()};
    // Both flags must be filled in for a bank to appear: a null in either makes the condition
    // fail.
    case ListaContrato::BancosBoleto:
        return {QStringLiteral("select idBanco, nmBanco from tbgBanco where flGeraRemessa and not flInativo order by nmBanco"),
                QStringLiteral("idBanco"), QStringLiteral("nmBanco"), QStringLiteral("-- O mesmo da Filial --")};
    case ListaContrato::Convenios:
    // Both agreement lists share one query, and only the one in force adds the date filter, which
    // also drops agreements with a null dtFim. The left join keeps an agreement without a
    // legal-person row, with a null name. Each appended piece starts with a space to keep the SQL
    // words apart.
    case ListaContrato::ConveniosVigentes:
        return {QStringLiteral("select C.idConvenioEmpresa, J.nmRazaoSocial from cntConvenioEmpresa C"
                               " left join tbgPessoaJuridica J on J.idPessoa = C.idPessoa")
                    + (qual == ListaContrato::ConveniosVigentes ? QStringLiteral(" where C.dtFim >= localtimestamp")
                                                                 : QString())
                    + QStringLiteral(" order by J.nmRazaoSocial"),
                QStringLiteral("idConvenioEmpresa"), QStringLiteral("nmRazaoSocial"), QStringLiteral("-- SEM CONVÊNIO --")};
    }
    // Reached only by a value outside the enumerators; all four texts are then empty.
    return {};
}

ListaEscolha NivelEndereco(int nivel)
{
    // The position in the table is the level, so the order of the rows matters. Level 0 has no
    // :pai, while the other three need it bound before they run.
    static const ListaEscolha niveis[] = {
        {QStringLiteral("select idEstado, sgEstado from tbgEstado order by sgEstado"), QStringLiteral("idEstado"),
         QStringLiteral("sgEstado"), QStringLiteral("-UF")},
        {QStringLiteral("select idCidade, nmCidade from tbgCidade where idEstado = :pai order by nmCidade"),
         QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- Selecione uma Cidade -")},
        {QStringLiteral("select idBairro, nmBairro from tbgBairro where idCidade = :pai order by nmBairro"),
         QStringLiteral("idBairro"), QStringLiteral("nmBairro"), QStringLiteral("-- Selecione um Bairro -")},
        {QStringLiteral("select idLogradouro, nmLogradouro from tbgLogradouro where idBairro = :pai order by nmLogradouro"),
         QStringLiteral("idLogradouro"), QStringLiteral("nmLogradouro"), QStringLiteral("-- Selecione um Logradouro -")},
    };
    // An out-of-range level is pulled to the nearest end: -1 gives the states and 7 the streets.
    // The limit 3 must follow the table if a level is added.
    return niveis[qBound(0, nivel, 3)];
}

EnderecoDoLogradouro EnderecoLogradouro(int idLogradouro)
{
    EnderecoDoLogradouro e;
    const QVariantMap r = registro(QStringLiteral("select cdCEP, idEstado, idCidade, idBairro, nmDistrito, nmCidade, sgEstado"
                                                  "  from vwEndereco where idLogradouro = :id"),
                                   idLogradouro);
    // For an unknown street the map is empty, so each lookup yields an invalid variant that turns
    // into an empty text here and into 0 for the ids below.
    e.cdCEP = r.value(QStringLiteral("cdcep")).toString().trimmed();
    e.nmDistrito = r.value(QStringLiteral("nmdistrito")).toString().trimmed();
    e.nmCidade = r.value(QStringLiteral("nmcidade")).toString().trimmed();
    e.sgEstado = r.value(QStringLiteral("sgestado")).toString().trimmed();
    // Same order as the first three levels of NivelEndereco, so ids[i] is the key to select in
    // list i.
    const char *colunas[] = {"idestado", "idcidade", "idbairro"};
    for (int i = 0; i < 3; ++i)
        e.ids[i] = r.value(QString::fromLatin1(colunas[i])).toInt();
    return e;
}

QVariantMap PessoaFisicaTitular(int idPessoa)
{
    // The left joins keep the person when marital status, profession, birthplace, religion or
    // gender is not filled in. The birth state is reached through the birth city, so without a
    // city it is null as well. The aliases nmNaturalidade and sgNaturalidade become the keys
    // "nmnaturalidade" and "sgnaturalidade".
    return registro(
        QStringLiteral("select P.nmPessoa, P.cdTelefones, P.cdFoneSMS, P.dsEmail, P.dtNascimento, P.dtFalecimento, P.cdCPF,"
                       " P.cdRG, P.dsApelido, P.flMasculino, EC.dsEstadoCivil, PR.nmProfissao, CN.nmCidade as nmNaturalidade,"
                       " EN.sgEstado as sgNaturalidade, R.nmReligiao, G.dsGenero"
                       "  from vwPessoa P"
                       "  left join TbgEstadoCivil EC on EC.idEstadoCivil = P.idEstadoCivil"
                       "  left join TbgProfissao PR on PR.idProfissao = P.idProfissao"
                       "  left join tbgCidade CN on CN.idCidade = P.idCidadeNascimento"
                       "  left join tbgEstado EN on EN.idEstado = CN.idEstado"
                       "  left join TbgReligiao R on R.idReligiao = P.idReligiao"
                       "  left join TbgGenero G on G.idGenero = P.idGenero"
                       " where P.idPessoa = :id"),
        idPessoa, QStringLiteral("Contrato_RetornaPessoa.SQL"));
}

QVariantMap PessoaJuridicaTitular(int idPessoa)
{
    return registro(QStringLiteral("select nmPessoa, cdTelefones, dsEmail, nmRazaoSocial, cdCNPJ from vwPessoa"
                                   " where idPessoa = :id"),
                    idPessoa);
}

bool PessoaFalecida(int idPessoa)
{
    // Only the presence of a date counts; its value is not compared with today.
    return !db::Volte(QStringLiteral("select dtFalecimento from tbgPessoaFisica where idPessoa = :id"),
                      QStringLiteral("dtFalecimento"), {{QStringLiteral("id"), idPessoa}})
                .isNull();
}

QList<ItemEnriquecimento> ContatosEnriquecidos(int idPessoa)
{
    // The inner join leaves out a contact whose type has no row in tbgTipoContato. Rows are
    // grouped by type id, not by type name.
    return itens(QStringLiteral("select C.idRegistro, T.nmTipoContato, C.nnSequencia, C.dsContato"
                                "  from tbgPessoaContatos C join tbgTipoContato T on T.idTipoContato = C.idTipoContato"
                                " where C.idPessoa = :id order by C.idTipoContato, C.nnSequencia"),
                 idPessoa, {QStringLiteral("nmTipoContato"), QStringLiteral("nnSequencia"), QStringLiteral("dsContato")});
}

QList<ItemEnriquecimento> EnderecosEnriquecidos(int idPessoa)
{
    return itens(QStringLiteral("select idRegistro, nmLogradouro, nnLogradouro, nmBairro, nmCidade, sgEstado,"
                                " dsComplemento, cdCEP from tbgPessoaEndereco where idPessoa = :id order by idRegistro"),
                 idPessoa,
                 {QStringLiteral("nmLogradouro"), QStringLiteral("nnLogradouro"), QStringLiteral("nmBairro"),
                  QStringLiteral("nmCidade"), QStringLiteral("sgEstado"), QStringLiteral("dsComplemento"),
                  QStringLiteral("cdCEP")});
}

bool TipoExibeConcorrente(int idTipo)
{
    return db::Volte(QStringLiteral("select flExibeCampoConcorrente from cntTipoContrato where idTipo = :id"),
                     QStringLiteral("flExibeCampoConcorrente"), {{QStringLiteral("id"), idTipo}}, false)
        .toBool();
}

int ServicoUnicoDaVenda(int idVenda)
{
    // The order with limit 1 makes the choice repeatable: if rows 12 and 15 of the sale both hold
    // single-plan services, the one in row 12 is returned.
    return db::Volte(QStringLiteral("select SV.idServico from comServicoVenda SV"
                                    " join cntServico S on S.idServico = SV.idServico"
                                    " where SV.idVenda = :venda and S.flUnico"
                                    " order by SV.idServicoVenda limit 1"),
                     QStringLiteral("idServico"), {{QStringLiteral("venda"), idVenda}}, 0)
        .toInt();
}

int DiasDesdeAdesao(int idContrato)
{
    // A null count also becomes 0 in toInt, so 0 does not prove that the adhesion was today.
    return db::Volte(QStringLiteral("select nnDias from vwContratoAdesao where idContrato = :id"),
                     QStringLiteral("nnDias"), {{QStringLiteral("id"), idContrato}}, 0)
        .toInt();
}

bool PodeAlterarVencimento(const TSessaoUsuario &sessao, int idContrato, int diasDesdeNovaAdesao,
                           int idStatusAdimplenciaComercial)
{
    // This permission is required in every case; the unrestricted one below does not replace it.
    if (!sessao.TemPermissao(op::CampoVencimento))
        return false;
    if (sessao.TemPermissao(op::AlterarVencimentoSemRestricao))
        return true;
    // Day 44 is decided here and day 45 by the status below; this branch always returns, so a
    // recent contract's status is not looked at. A type 2 invoice with a payment must fall due in
    // the calendar month after dtNovaAdesao. For an adhesion on 20 January both sides truncate to
    // 1 February, so any due day in February counts and one in March does not. A December adhesion
    // looks at January of the next year.
    if (diasDesdeNovaAdesao < 45)
        return db::Volte(QStringLiteral("select count(*) as qt from cntFatura F join vwContratoAdesao N"
                                        " on N.idContrato = F.idContrato where F.idContrato = :id"
                                        " and F.idTipoFatura = 2 and F.vlPago > 0"
                                        " and date_trunc('month', F.dtVencimento)"
                                        "   = date_trunc('month', N.dtNovaAdesao) + interval '1 month'"),
                         QStringLiteral("qt"), {{QStringLiteral("id"), idContrato}}, 0)
                   .toInt()
               > 0;
    // Only these three codes refuse the change; any other value, 0 included, allows it.
    const int a = idStatusAdimplenciaComercial;
    return a != 21 && a != 11 && a != 18;
}

} // namespace contrato
