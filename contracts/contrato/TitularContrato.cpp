/*
 * Checks a holder's documents and postal code, and links a plan contract to its cemetery
 * contracts. The document checks strip the mask first and return a message where an empty string
 * means there is nothing to report, so callers test for emptiness rather than for a flag. The
 * cemetery functions work from the plan contract's id: one reads the plan contract and its holder
 * and passes them to an insert procedure, the other two count events or change status through that
 * same id. No state is kept between calls.
 */
#include "contracts/contrato/TitularContrato.h"
#include "core/SessaoUsuario.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"

namespace contrato {

QString ContratosDoDocumento(const QString &cdCPF, const QString &cdCNPJ)
{
    // The lookups compare digits only: "123.456.789-09" is searched as "12345678909", so a column
    // value stored with punctuation would not match.
    const QString cpf = util::RetornaNumeros(cdCPF), cnpj = util::RetornaNumeros(cdCNPJ);
    if (cpf.isEmpty() && cnpj.isEmpty())
        return QString();
    std::unique_ptr<db::Query> q;
    // Companies are looked up only as holders. The CPF branch below also searches the dependants,
    // since a natural person can appear in either role.
    if (!cnpj.isEmpty()) {
        q = db::NovaQuery(QStringLiteral("select trim(C.cdContrato::varchar) || ' - Titular' as Texto"
                                         "  from cntContrato C join tbgPessoaJuridica PJ on PJ.idPessoa = C.idPessoa"
                                         " where PJ.cdCNPJ = :doc order by 1"),
                          nullptr, {{QStringLiteral("doc"), cnpj}});
    } else {
        // The union drops equal lines, so a person listed twice as dependant of one contract shows
        // once, while a holder who is also a dependant of it shows twice because the suffixes
        // differ. The order is that of text, not of numbers: contract 100 comes before contract
        // 20.
        q = db::NovaQuery(QStringLiteral("select trim(C.cdContrato::varchar) || ' - Titular' as Texto"
                                         "  from cntContrato C join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa"
                                         " where PF.cdCPF = :doc"
                                         " union "
                                         "select trim(C.cdContrato::varchar) || ' - Dependente'"
                                         "  from cntContrato C join cntDependente D on D.idContrato = C.idContrato"
                                         "  join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa"
                                         " where PF.cdCPF = :doc order by 1"),
                          nullptr, {{QStringLiteral("doc"), cpf}});
    }
    if (q->isEmpty())
        return QString();
    // Lines are separated by a carriage return alone, and each contract line ends with one, the
    // last included.
    QString texto = QStringLiteral("ATENÇÃO: \rEste CPF/CNPJ está vinculado ao(s) seguinte(s) contrato(s):\r");
    for (q->first(); !q->eof(); q->next())
        texto += q->fieldByName(QStringLiteral("Texto")).asString().trimmed() + QLatin1Char('\r');
    return texto;
}

// Only the document that matches the person type is checked; the other argument is ignored, even
// when it is filled in. Both messages cover a blank document as well as a wrong one.
QString VerificaCPF_CNPJ(bool pessoaFisica, const QString &cdCPF, const QString &cdCNPJ)
{
    if (pessoaFisica) {
        if (util::ValidaCPF(util::RetornaNumeros(cdCPF)))
            return QString();
        return QStringLiteral("CPF do Titular em branco e/ou inválido, proceda com a alteração do CPF para prosseguir com a "
                              "alteração.\r\rVá até a aba 'Titular' e cadastre o CPF. Depois continue com o lançamento "
                              "dos Boletos.");
    }
    if (util::ValidaCNPJ(util::RetornaNumeros(cdCNPJ)))
        return QString();
    return QStringLiteral("CNPJ do Titular em branco e/ou inválido, proceda com a alteração do CNPJ para prosseguir com a "
                          "alteração.\r\rVá até a aba 'Titular' e cadastre o CNPJ. Depois continue com o lançamento dos "
                          "Boletos.");
}

QString VerificaDocumentoDebito(bool pessoaFisica, const QString &documento)
{
    // There is a single document field here, so the person type decides whether its digits are
    // validated as a CPF or as a CNPJ.
    const QString d = util::RetornaNumeros(documento);
    if (pessoaFisica)
        return util::ValidaCPF(d) ? QString() : QStringLiteral("O CPF é Obrigatório E/OU foi Informado Errado!");
    return util::ValidaCNPJ(d) ? QString() : QStringLiteral("O CNPJ é Obrigatório E/OU foi Informado Errado!");
}

bool CEPCobrancaValido(const QString &cdCEP)
{
    // Only the number of digits counts: "01310-100" gives 8 and passes, "1310-100" gives 7 and
    // fails. Whether the code exists is not looked up.
    return util::RetornaNumeros(cdCEP).size() == 8;
}

QString MensagemCEPCobranca()
{
    return QStringLiteral("Para efeitos de cobrança, é obrigatório o fornecimento de um CEP válido para o endereço do "
                          "solicitante.");
}

bool FilialIncluiTitular(int idFilial)
{
    // The constants group lists the branches that are barred, so the result is negated: a branch
    // with no row there may include a holder. The exists query returns one row in either case.
    return !db::Volte(QStringLiteral("select exists (select 1 from tbgConstanteId where nmGrupo = 'FilialSemInclusaoTitular'"
                                     " and nnValor = :filial) as tem"),
                      QStringLiteral("tem"), {{QStringLiteral("filial"), idFilial}})
                .toBool();
}

// Copies the plan contract's residence address and holder data into the insert procedure's
// parameters. The plan contract's id goes along as idContratoPlano, the column name by which the
// two functions below find cemetery contracts.
QString InsereContratoCemiterio(const TSessaoUsuario &sessao, int idContrato)
{
    // Profession and religion are left joins because a holder may have neither; with inner joins
    // such a contract would vanish from the result and be reported as not found. The join to
    // vwPessoa is an inner one, so a contract without its person does end in that error.
    auto q = db::NovaQuery(
        QStringLiteral("select C.idContrato, C.idFilial, C.idPessoa, C.idLogradouroReside, C.nnEnderecoReside,"
                       " C.dsComplementoReside, C.flCobraEmCasa, P.nmPessoa, P.flPessoaFisica, P.cdTelefones, P.cdCPF,"
                       " P.cdRG, P.flMasculino, P.dtNascimento, PR.nmProfissao, R.nmReligiao,"
                       " P.nmRazaoSocial, P.cdCNPJ"
                       "  from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
                       "  left join TbgProfissao PR on PR.idProfissao = P.idProfissao"
                       "  left join TbgReligiao R on R.idReligiao = P.idReligiao"
                       " where C.idContrato = :id"),
        nullptr, {{QStringLiteral("id"), idContrato}});
    if (q->isEmpty())
        throw db::DbError(QStringLiteral("Contrato não encontrado."));
    // Reads from the current row of q, which it holds by reference, so it can be used only while q
    // is alive. It hands over the raw value, so a null column is passed on as null.
    auto v = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).value(); };
    const bool pf = q->fieldByName(QStringLiteral("flPessoaFisica")).asBoolean();
    const QVariant nulo;
    // Personal fields (CPF, RG, sex, birth, profession, religion) are sent only for a natural
    // person, and company fields only for a company; the other group goes as null. For a company,
    // nmPessoa is sent twice, as the name and as nmFantasia.
    const QVariantMap r = db::executaProc(
        QStringLiteral("SPIcmtContrato2"),
        {{QStringLiteral("cdContrato"), 0, db::ParamDir::InOut},
         {QStringLiteral("idContratoPlano"), idContrato},
         {QStringLiteral("idTipoContrato"), 3},
         {QStringLiteral("idFilial"), v("idFilial")},
         {QStringLiteral("idStatus"), 2},
         {QStringLiteral("idPessoa"), v("idPessoa")},
         {QStringLiteral("idLogradouro"), v("idLogradouroReside")},
         {QStringLiteral("nnEndereco"), v("nnEnderecoReside")},
         {QStringLiteral("dsComplementoEndereco"), v("dsComplementoReside")},
         {QStringLiteral("flCobrarEmDomicilio"), v("flCobraEmCasa")},
         {QStringLiteral("dtAquisicaoJazigo"), sessao.DataServidor()},
         {QStringLiteral("nmPessoa"), v("nmPessoa")},
         {QStringLiteral("flPessoaFisica"), pf},
         {QStringLiteral("idUsuario"), sessao.idUsuario},
         {QStringLiteral("cdTelefones"), v("cdTelefones")},
         {QStringLiteral("cdCPF"), pf ? util::RetornaNulo(v("cdCPF").toString()) : nulo},
         {QStringLiteral("cdRG"), pf ? v("cdRG") : nulo},
         {QStringLiteral("flMasculino"), pf ? v("flMasculino") : nulo},
         {QStringLiteral("dtNascimento"), pf ? v("dtNascimento") : nulo},
         {QStringLiteral("nmProfissao"), pf ? v("nmProfissao") : nulo},
         {QStringLiteral("nmReligiao"), pf ? v("nmReligiao") : nulo},
         {QStringLiteral("nmFantasia"), pf ? nulo : v("nmPessoa")},
         {QStringLiteral("nmRazaoSocial"), pf ? nulo : v("nmRazaoSocial")},
         {QStringLiteral("cdCNPJ"), pf ? nulo : v("cdCNPJ")},
         {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    // cdContrato goes in as 0 and comes back through the same in/out parameter, which is why it is
    // declared InOut and read from the returned map.
    return r.value(QStringLiteral("cdContrato")).toString();
}

bool ContaEventosContratoCemiterio(int idContratoPlano)
{
    // The join goes through the cemetery contract, so events of several cemetery contracts tied to
    // one plan contract are counted together. One event is enough for true; no cemetery contract
    // at all gives false.
    return db::Volte(QStringLiteral("select count(*) as qt from CmtEvento E join CmtContrato C on C.idContrato = E.idContrato"
                                    " where C.idContratoPlano = :id"),
                     QStringLiteral("qt"), {{QStringLiteral("id"), idContratoPlano}})
               .toInt()
           != 0;
}

void AlteraStatusContratoCemiterio(int idContratoPlano)
{
    // The procedure receives the plan contract's id, not a cemetery contract's. The user is passed
    // as a null that still carries the integer type.
    db::executaProc(QStringLiteral("SPUcmtContrato_AlteraStatus"),
                    {{QStringLiteral("idContratoPlano"), idContratoPlano},
                     {QStringLiteral("idStatus"), 6},
                     {QStringLiteral("idUsuario"), QVariant(QMetaType(QMetaType::Int))},   // the session's, on the server
                     {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
}

} // namespace contrato
