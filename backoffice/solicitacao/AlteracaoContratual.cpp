/*
 * Turns the contract changes of a request into one row of cpdAlteracaoContratual, and such a row
 * back into form values. On a save, Grava has DaSolicitacao copy the form into a map keyed by
 * column name, argumentos lists that map as procedure parameters, and the row is inserted or, on a
 * correction, updated. A plan move with a price also gets an invoice, written before the row
 * because the row carries its key. For display, CarregaAtuais reads the contract's present data,
 * while RecarregaAlteracao rebuilds the old and the new values from the stored row. Columns ending
 * in De hold the old value and those ending in Para the new one; a section not flagged in the
 * context leaves its columns at false or Null.
 */
#include "backoffice/solicitacao/AlteracaoContratual.h"

#include "backoffice/solicitacao/GravacaoSolicitacao.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"

namespace backoffice {

namespace {

// Trimmed text; Null when empty.
QVariant acNulo(const QString &s)
{
    // Trimming comes first, so a field holding just blanks is stored as Null and not as an empty
    // text.
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The digits of a masked text; Null when there are none.
QVariant acDigitos(const QString &s)
{
    // Testing the extracted digits and not the raw text makes an untouched mask, whose separators
    // are still there, count as empty.
    const QString t = util::RetornaNumeros(s);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// A "dd/mm/yyyy" date; Null when empty or not a date.
QVariant acData(const QString &s)
{
    // The parse is strict: 31/02/2024 or a half-filled mask gives an invalid date and so Null,
    // with no error raised here.
    const QDate d = QDate::fromString(s.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

// A masked postal code as typed; Null when it holds no digit (an empty mask leaves only its separator).
QVariant acCep(const QString &s) { return util::RetornaNumeros(s).isEmpty() ? QVariant() : QVariant(s.trimmed()); }

// Column names are passed as Latin-1 literals; the trim also drops the padding of fixed-width
// columns.
QString acTexto(const db::Query &q, const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString().trimmed(); }

// Produces the same dd/MM/yyyy text that acData parses, so a date survives the way from the row to
// the form and back. A Null date becomes an empty text.
QString acDataTexto(const db::Query &q, const char *c)
{
    const QVariant v = q.value(QString::fromLatin1(c));
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Joins as "Campinas - SP". The separator is dropped just when both parts are empty; a missing
// city alone still gives " - SP".
QString acCidadeUF(const QString &cidade, const QString &uf)
{
    if (cidade.isEmpty() && uf.isEmpty())
        return QString();
    return cidade + QStringLiteral(" - ") + uf;
}

} // namespace

// The single list of column names, which drives both the defaults in DaSolicitacao and the
// parameters in argumentos. The prefix matters: a name beginning with "fl" starts as false, the
// others start as Null, so a new column must follow that naming. The list is built once and handed
// out by reference.
const QStringList &AlteracaoContratual::Colunas()
{
    static const QStringList c{"nmTitularDe", "dtNascimentoDe", "dsEstadoCivilDe", "nmReligiaoDe", "nmProfissaoDe", "dsTelefoneDe", "cdRGDe", "cdCPFDe", "dtFalecimentoTitular", "flCorrigeTitular", "flSubstituiTitular", "flTitularViraDependente", "flTitularSaiDoContrato", "nmTitularPara", "dtNascimentoPara", "dsEstadoCivilPara", "nmReligiaoPara", "nmProfissaoPara", "dsTelefonePara", "cdRGPara", "cdCPFPara", "flAlteraPlano", "dsPlanoDe", "dsPlanoPara", "flAlteraEndereco", "dsEnderecoDe", "nnEnderecoDe", "nmBairroDe", "nmCidadeDe", "dsEnderecoPara", "nnEnderecoPara", "nmBairroPara", "nmCidadePara", "flAlteraFilial", "filialDe", "filialPara", "idSolicitacao", "ddVencimentoDe", "ddVencimentoPara", "flAlteraVencimento", "flAlteraFuncionario", "flAlteraFuncionarioTaxa", "nmFuncionarioDe", "nmFuncionarioPara", "dsApelido", "dsEmailPara", "dtAdesaoDe", "dtCarenciaDe", "dtAdesaoPara", "dtCarenciaPara", "dsComplementoPara", "flAlteracaoDependente", "cdCEP", "flAlteraEnderecoCobranca", "dsEnderecoCobrancaDe", "dsEnderecoCobrancaPara", "nnEnderecoCobrancaDe", "nnEnderecoCobrancaPara", "nmBairroCobrancaDe", "nmBairroCobrancaPara", "nmCidadeCobrancaDe", "nmCidadeCobrancaPara", "dsComplementoCobrancaPara", "cdCEPCobranca", "nmFuncionarioPlanoDe", "nmFuncionarioPlanoPara", "flIncluirEnderecoCobranca", "flExcluirEnderecoCobranca", "flGeraDebito", "cdAgenciaBancoDebito", "cdContaBancoDebito", "cdCPFBancoDebito", "cdContaOperacao", "idBancoDebito", "flMigracao", "idFaturaMigracao", "flTitularExterno", "nmParentescoDe", "nmParentescoPara", "cdFoneSMSDe", "cdFoneSMSPara", "flAlteracaoSegurado", "idPessoaSegurado", "nmPessoaSegurado", "cdCPFSegurado", "cdRGSegurado", "dtNascimentoSegurado", "cdTelefonesSegurado", "cdFoneSMSSegurado", "idPessoaAsseguradoAnterior", "flCancelamentoSVA", "dsJustificativaSVA", "flRenunciaSeguro", "urlAnexoTermoRenuncia", "dsPontoRefReside", "dsPontoRefCobra", "dsEmailDe"};
    return c;
}

// Builds the row in memory without touching the database. It starts from neutral defaults and then
// overwrites the columns of the flagged sections, so values left over in a section that is not
// flagged do not reach the row. The invoice key stays Null here; Grava fills it in.
AlteracaoContratual AlteracaoContratual::DaSolicitacao(const DadosSolicitacao &d, const ContextoSolicitacao &c, int idSolicitacao)
{
    AlteracaoContratual a;
    // Every listed column gets an entry up front, so the sections below need to set just what
    // differs from false or Null.
    for (const QString &n : Colunas())
        a.m_v.insert(n, n.startsWith(QLatin1String("fl")) ? QVariant(false) : QVariant());
    // Overwrites the default of one column. A name missing from Colunas would be kept in the map
    // but never sent, because argumentos walks the list and not the map.
    auto def = [&a](const char *n, const QVariant &v) { a.m_v.insert(QString::fromLatin1(n), v); };
    const AtuaisContrato &at = d.atuais;

    if (c.flags.flAlteracaoTitular) {
        const DadosTitular &t = d.titular;
        def("nmTitularDe", acNulo(at.titular));
        def("dtNascimentoDe", acData(at.nascimento));
        def("dsEstadoCivilDe", acNulo(at.estadoCivil));
        def("nmReligiaoDe", acNulo(at.religiao));
        def("nmProfissaoDe", acNulo(at.profissao));
        def("dsTelefoneDe", acNulo(at.fones));
        def("cdRGDe", acNulo(at.rg));
        // The old CPF is stored with the formatting it was loaded with, whereas the new one
        // further down is reduced to its digits.
        def("cdCPFDe", acNulo(at.cpf));
        def("cdFoneSMSDe", acDigitos(at.celular));
        def("dsEmailDe", acNulo(at.email));
        def("dtFalecimentoTitular", acData(at.falecimento));
        def("nmParentescoDe", acNulo(at.parentesco));
        // The type of change is spread over three flags, at most one of them true: 0 corrects, 1
        // substitutes, 2 is the external holder. Any other value, such as the -1 that
        // RecarregaAlteracao uses for none, leaves the three false.
        def("flCorrigeTitular", t.tipo == 0);
        def("flSubstituiTitular", t.tipo == 1);
        def("flTitularExterno", t.tipo == 2);
        // These two flags are opposites taken from one field, so exactly one of them is true
        // whenever the holder section is flagged.
        def("flTitularViraDependente", !t.saiDoPlano);
        def("flTitularSaiDoContrato", t.saiDoPlano);
        def("nmTitularPara", acNulo(t.nome));
        def("dtNascimentoPara", acData(t.nascimento));
        def("dsApelido", acNulo(t.apelido));
        def("dsTelefonePara", acNulo(t.fones));
        def("cdRGPara", acNulo(t.rg));
        def("dsEmailPara", acNulo(t.email));
        def("cdCPFPara", acDigitos(t.cpf));
        def("dsEstadoCivilPara", acNulo(t.estadoCivil));
        def("nmReligiaoPara", acNulo(t.religiao));
        def("nmProfissaoPara", acNulo(t.profissao));
        def("nmParentescoPara", acNulo(t.parentesco));
        def("cdFoneSMSPara", acDigitos(t.celular));
    }

    if (c.flags.flAlteraAdicionais) {
        const DadosAdicionais &x = d.adicionais;
        def("flAlteraEndereco", x.alteraEndereco);
        def("flAlteraFilial", x.alteraFilial);
        // One choice feeds two flags: type 0 sets the first and type 1 the second. Without a
        // change of seller both keep their default of false and the names stay Null.
        if (x.alteraFuncionario) {
            def("flAlteraFuncionario", x.tipoFuncionario == 0);
            def("flAlteraFuncionarioTaxa", x.tipoFuncionario == 1);
            def("nmFuncionarioDe", acNulo(x.funcionarioAtual));
            def("nmFuncionarioPara", acNulo(x.funcionario));
        }
        // The old address is stored beside the new one, so the request still shows what it
        // replaced after the contract itself has changed.
        if (x.alteraEndereco) {
            def("dsEnderecoDe", acNulo(at.logradouro));
            def("nnEnderecoDe", acNulo(at.numero));
            def("nmBairroDe", acNulo(at.bairro));
            def("nmCidadeDe", acNulo(at.cidade));
            def("dsEnderecoPara", acNulo(x.endereco));
            def("nnEnderecoPara", acNulo(x.numero));
            def("nmBairroPara", acNulo(x.bairro));
            def("nmCidadePara", acNulo(x.cidade));
            def("dsComplementoPara", acNulo(x.complemento));
            def("cdCEP", acCep(x.cep));
            def("dsPontoRefReside", acNulo(x.pontoRef));
        }
        if (x.alteraFilial) {
            def("filialDe", acNulo(at.filial));
            def("filialPara", acNulo(x.filial));
        }
    }

    if (c.flags.flPagamento) {
        const DadosPagamento &g = d.pagamento;
        def("flGeraDebito", g.debitoAutomatico);
        def("flAlteraEnderecoCobranca", g.alteraCobranca);
        // The billing address has three operations, 0 to change, 1 to include and 2 to exclude. A
        // change has no flag of its own: it is the general flag with these two false, which is how
        // RecarregaAlteracao recognises it.
        def("flIncluirEnderecoCobranca", g.alteraCobranca && g.cobranca == 1);
        def("flExcluirEnderecoCobranca", g.alteraCobranca && g.cobranca == 2);
        if (g.debitoAutomatico) {
            def("cdAgenciaBancoDebito", acNulo(g.agencia));
            def("cdContaBancoDebito", acNulo(g.conta));
            def("cdCPFBancoDebito", acDigitos(g.cpfDebito));
            def("cdContaOperacao", acDigitos(g.contaOperacao));
            // A key of zero or less means no bank chosen and is stored as Null.
            def("idBancoDebito", g.idBancoDebito > 0 ? QVariant(g.idBancoDebito) : QVariant());
        }
        if (g.alteraCobranca) {
            // An old address exists for a change or an exclusion, and a new one for a change or an
            // inclusion. So operation 0 writes both sides, 1 just the Para columns and 2 just the
            // De columns.
            if (g.cobranca == 0 || g.cobranca == 2) {
                def("dsEnderecoCobrancaDe", acNulo(at.logradouroCobranca));
                def("nnEnderecoCobrancaDe", acNulo(at.numeroCobranca));
                def("nmBairroCobrancaDe", acNulo(at.bairroCobranca));
                def("nmCidadeCobrancaDe", acNulo(at.cidadeCobranca));
            }
            if (g.cobranca == 0 || g.cobranca == 1) {
                def("dsEnderecoCobrancaPara", acNulo(g.endereco));
                def("nnEnderecoCobrancaPara", acNulo(g.numero));
                def("nmBairroCobrancaPara", acNulo(g.bairro));
                def("nmCidadeCobrancaPara", acNulo(g.cidade));
                def("dsComplementoCobrancaPara", acNulo(g.complemento));
                def("cdCEPCobranca", acCep(g.cep));
                def("dsPontoRefCobra", acNulo(g.pontoRef));
            }
        }
    }

    if (c.flags.FlAlteraPlano) {
        const DadosPlano &p = d.plano;
        def("flAlteraPlano", p.alteraPlano);
        def("flAlteraVencimento", p.alteraVencimento);
        def("flCancelamentoSVA", p.cancelamentoSVA);
        def("dsJustificativaSVA", acNulo(p.justificativaSVA));
        if (p.alteraVencimento) {
            // The present due day is kept as text. "10" is stored as 10, while an empty or
            // non-numeric text gives Null, because a failed toInt would otherwise store a
            // misleading 0.
            bool ok = false;
            const int atual = at.ddVencimento.trimmed().toInt(&ok);
            def("ddVencimentoDe", ok ? QVariant(atual) : QVariant());
            def("ddVencimentoPara", p.diaVencimento);
        }
        if (p.alteraPlano) {
            def("dsPlanoDe", acNulo(at.plano));
            def("dtAdesaoDe", acData(at.adesao));
            def("dtCarenciaDe", acData(at.carencia));
            def("nmFuncionarioPlanoDe", acNulo(at.funcionarioPlano));
            def("dsPlanoPara", acNulo(p.plano));
            def("dtAdesaoPara", acData(p.novaAdesao));
            def("dtCarenciaPara", acData(p.novaCarencia));
            def("nmFuncionarioPlanoPara", acNulo(p.funcionario));
            // A move counts as a migration when it has a price. Grava tests the same condition
            // before it writes an invoice, so the two must change together.
            def("flMigracao", p.vlMigracao > 0);
        }
    }

    if (c.flags.flAssegurado) {
        const DadosSegurado &s = d.segurado;
        def("flAlteracaoSegurado", true);
        // Giving up the insurance names no new insured person, so these columns stay Null even if
        // the form still holds values for them.
        if (!s.abreMaoSeguro) {
            def("idPessoaSegurado", s.idPessoa > 0 ? QVariant(s.idPessoa) : QVariant());
            def("dtNascimentoSegurado", acData(s.nascimento));
            def("cdCPFSegurado", acDigitos(s.cpf));
            def("cdRGSegurado", acNulo(s.rg));
            def("cdTelefonesSegurado", acNulo(s.fones));
            def("cdFoneSMSSegurado", acDigitos(s.foneSMS));
            def("nmPessoaSegurado", acNulo(s.nome));
        }
        // The person insured before is recorded in both cases, since a replacement and a
        // renunciation each end that person's cover.
        def("idPessoaAsseguradoAnterior", s.idPessoaAnterior > 0 ? QVariant(s.idPessoaAnterior) : QVariant());
        def("flRenunciaSeguro", s.abreMaoSeguro);
        def("urlAnexoTermoRenuncia", s.abreMaoSeguro ? acNulo(s.anexoRenuncia) : QVariant());
    }

    // These two are set whatever sections are flagged: the row needs its request key, and the
    // dependants' flag tells of changes whose details are not among these columns.
    def("flAlteracaoDependente", c.flags.flAlteraDependente);
    def("idSolicitacao", idSolicitacao);
    return a;
}

// Lists the parameters in the order of Colunas. The row's own key and the output parameters are
// not included; Grava adds them because the insert and the update need them differently.
QList<db::ArgProc> AlteracaoContratual::argumentos() const
{
    QList<db::ArgProc> args;
    for (const QString &n : Colunas())
        args.append({n, m_v.value(n)});
    return args;
}

// Saves the row through the request's writer. The order matters: first the stored row is looked
// up, then the invoice is settled, and last the row is written with the invoice's key in it.
void AlteracaoContratual::Grava(GravadorSolicitacao &g, int idSolicitacao)
{
    const ContextoSolicitacao &c = g.contexto();
    const DadosSolicitacao &d = g.dados();
    // Both conditions are needed: operation code 1 and the very request being corrected. With a
    // different key the lookup is skipped and a new row is inserted.
    const bool correcao = c.getOP == 1 && idSolicitacao == c.idSolicitacaoAlteracao;
    AlteracaoContratual a = DaSolicitacao(d, c, idSolicitacao);

    int idAlteracao = 0, idFatura = 0;
    if (correcao) {
        auto q = db::NovaQuery(QStringLiteral("select idAlteracaoContratual, coalesce(idFaturaMigracao, 0) as idFaturaMigracao"
                                              "  from cpdAlteracaoContratual where idSolicitacao = :s"),
                               c.conn, {{QStringLiteral("s"), idSolicitacao}});
        // A corrected request may have no row yet, for instance when its earlier version held no
        // contract change. The key then stays 0 and the save falls through to the insert.
        if (!q->eof()) {
            idAlteracao = q->fieldByName(QStringLiteral("idAlteracaoContratual")).asInteger();
            idFatura = q->fieldByName(QStringLiteral("idFaturaMigracao")).asInteger();
        }
    }
    // One migration invoice per request: written only when the paid move has none yet.
    const bool migra = c.flags.FlAlteraPlano && d.plano.alteraPlano && d.plano.vlMigracao > 0;
    // Without a paid move the row's link to an invoice becomes Null. With one, a key found above
    // is reused: a stored 812 stays 812, while 0 leads to a new invoice due on the server's date.
    if (!migra)
        idFatura = 0;
    else if (idFatura < 1)
        idFatura = GravaFaturaMigracao(g, d.plano.idServicoNovo, d.plano.vlMigracao, c.dataServidor);
    // Set after DaSolicitacao, which knows nothing of the invoice, and before argumentos, which
    // takes its copy of the values.
    a.define(QStringLiteral("idFaturaMigracao"), idFatura > 0 ? QVariant(idFatura) : QVariant());

    QList<db::ArgProc> args = a.argumentos();
    // The update receives the row's key as its first input, whereas the insert returns the new key
    // as an output after the columns.
    if (idAlteracao > 0) {
        args.prepend({QStringLiteral("idAlteracaoContratual"), idAlteracao});
        args.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out});
        g.chama(QStringLiteral("SPUcpdAlteracaoContratual"), args);
    } else {
        args.append({QStringLiteral("idAlteracaoContratual"), QVariant(), db::ParamDir::Out});
        args.append({QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out});
        g.chama(QStringLiteral("SPIcpdAlteracaoContratual"), args);
    }
}

// Writes one unpaid invoice with a single service on it and returns its key, or 0 when the
// procedure gives none back; Grava stores that 0 as Null.
int GravaFaturaMigracao(GravadorSolicitacao &g, int idServicoNovo, double valor, const QDate &vencimento)
{
    // Two decimals and a point whatever the locale: 150.5 becomes "150.50". The same text serves
    // as the total and, in braces, as the one-element array "{150.50}", so the total and the
    // service's value cannot differ by rounding.
    const QString v = QString::number(valor, 'f', 2);
    // The arrays of services and of values run in parallel and must keep the same length. An
    // invalid due date falls back to today's date on this machine.
    const QVariantMap r = g.chama(QStringLiteral("SPIcntFatura_Adesao"),
                                  {{QStringLiteral("idContrato"), g.contexto().idContrato},
                                   {QStringLiteral("idTipoFatura"), 17},
                                   {QStringLiteral("dtVencimento"), vencimento.isValid() ? vencimento : QDate::currentDate()},
                                   {QStringLiteral("vlFatura"), v},
                                   {QStringLiteral("flQuitada"), false},
                                   {QStringLiteral("dtPago"), QVariant()},
                                   {QStringLiteral("idFilialBaixa"), QVariant()},
                                   {QStringLiteral("idServicos"), db::ArrayDeChaves({idServicoNovo})},
                                   {QStringLiteral("vlServicos"), QStringLiteral("{%1}").arg(v)},
                                   {QStringLiteral("idFatura"), QVariant(), db::ParamDir::Out},
                                   {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
    return r.value(QStringLiteral("idFatura")).toInt();
}

// Checks the direct debit data in the order CPF, bank, agency, account and stops at the first
// failure, which carries the message, the page and the name of the field to go to. Nothing is
// checked when direct debit is off.
Resultado VerificaDebito(const DadosPagamento &g)
{
    if (!g.debitoAutomatico)
        return {};
    // The check digits are verified on the bare number, so it does not matter whether the CPF was
    // typed with its mask.
    const QString cpf = util::RetornaNumeros(g.cpfDebito);
    if (cpf.isEmpty() || !util::ValidaCPF(cpf))
        return Falha{QStringLiteral("ATENÇÃO! O número do CPF para geração de Débito Automático é inválido!"), false,
                     pgFormaPagamento, QStringLiteral("edtCdCPFBancoDebito")};
    if (g.bancoDebito <= 0)
        return Falha{QStringLiteral("Informe o Banco do Débito Automático!"), false, pgFormaPagamento, QStringLiteral("cbbBancoDebito")};
    // Counting digits and not characters catches a mask left blank, which still contains its
    // hyphen.
    if (util::RetornaNumeros(g.agencia).isEmpty())
        return Falha{QStringLiteral("Informe a Agência da Conta do Débito Automático!"), false, pgFormaPagamento,
                     QStringLiteral("edtCdAgenciaBancoDebito")};
    if (util::RetornaNumeros(g.conta).isEmpty())
        return Falha{QStringLiteral("Informe o Número da Conta do Débito Automático!"), false, pgFormaPagamento,
                     QStringLiteral("edtCdContaBancoDebito")};
    return {};
}

// Gives the agency and account masks for a bank key, in Qt's input mask syntax: 9 takes a digit
// and the part after the semicolon is the character shown for blanks. Key 4, for example, takes an
// agency like 1234-5 and an account like 1234567-8.
MascarasDebito MascarasDoBanco(int idBanco)
{
    switch (idBanco) {
    case 1:
        return {QStringLiteral("9999;_"), QStringLiteral("99999999-9;_")};
    case 2:
        return {QStringLiteral("9999;_"), QStringLiteral("9999999-9;_")};
    case 3:
        return {QStringLiteral("99999;_"), QStringLiteral("99999-9;_")};
    case 4:
        return {QStringLiteral("9999-9;_"), QStringLiteral("9999999-9;_")};
    // A bank without a mask of its own gets an empty pair, which in Qt means free typing.
    default:
        return {};
    }
}

// Paid is tested first, so an invoice settled late shows green and not red.
QColor CorFaturaMigracao(bool paga, const QDate &vencimento, const QDate &hoje)
{
    if (paga)
        return QColor(Qt::darkGreen);
    // The due day itself is not overdue: due on 10/05, the invoice is still navy on 10/05 and
    // turns red on 11/05. An invalid due date never counts as overdue.
    if (vencimento.isValid() && vencimento < hoje)
        return QColor(Qt::red);
    return QColor(0, 0, 128);
}

// Fills the old side of the form from the contract as it stands now, then clears the migration
// values and finds the person insured at present.
void CarregaAtuais(DadosSolicitacao &d, const ContextoSolicitacao &c)
{
    // The left joins keep a contract whose holder lacks optional data, such as a religion or a
    // billing address. The plan is joined strictly: a contract without a service that has both
    // flQuorvane and flUnico returns no row, and the old values then stay as they were.
    auto q = db::NovaQuery(QStringLiteral(R"(
select P.nmPessoa, PF.dtNascimento, PF.dtFalecimento, R.nmReligiao, EC.dsEstadoCivil, PR.nmProfissao,
       coalesce(formatarCPF(PF.cdCPF), formatarCNPJ(PJ.cdCNPJ)) as cdCPF, PF.cdRG, P.cdTelefones, P.cdFoneSMS, P.dsEmail,
       E.nmLogradouro, E.nmBairro, E.nmCidade, E.sgEstado, C.nnEnderecoReside, C.dsComplementoReside,
       ECC.nmLogradouro as nmLogradouroCobranca, ECC.nmBairro as nmBairroCobranca, ECC.nmCidade as nmCidadeCobranca,
       ECC.sgEstado as sgEstadoCobranca, C.nnEnderecoCobra, C.dsComplementoCobra, F.nmFilial,
       FC.nmFuncionario as FuncionarioContrato, C.ddVencimento, S.idServico, S.dsServico, SC.dtAdesao, SC.dtCarencia,
       coalesce(FSC.nmFuncionario, 'Sem Funcionário') as FuncionarioServicoContrato,
       coalesce((select PA.dsParentesco from cntDependente D join tbgParentesco PA on PA.idParentesco = D.idParentesco
                  where D.idPessoa = P.idPessoa order by D.idContrato, D.sqDependente limit 1), '') as nmParentesco
  from cntContrato C
  join tbgPessoa P on P.idPessoa = C.idPessoa
  left join tbgPessoaJuridica PJ on PJ.idPessoa = P.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
  left join tbgReligiao R on R.idReligiao = PF.idReligiao
  left join tbgProfissao PR on PR.idProfissao = PF.idProfissao
  left join tbgEstadoCivil EC on EC.idEstadoCivil = PF.idEstadoCivil
  left join vwEndereco E on E.idLogradouro = C.idLogradouroReside
  left join vwEndereco ECC on ECC.idLogradouro = C.idLogradouroCobra
  join tbgFilial F on F.idFilial = C.idFilial
  left join dbFolha.folFuncionario FC on FC.idFuncionario = C.idFuncionario
  join cntServicoContrato SC on SC.idContrato = C.idContrato
  left join dbFolha.folFuncionario FSC on FSC.idFuncionario = SC.idFuncionario
  join cntServico S on S.idServico = SC.idServico
 where C.idContrato = :c and S.flQuorvane and S.flUnico
 order by SC.idServicoContrato)"),
                           c.conn, {{QStringLiteral("c"), c.idContrato}});
    AtuaisContrato &a = d.atuais;
    // Each pass overwrites the one before, so with several matching services the row with the
    // highest idServicoContrato remains. The ordering in the query is what makes this choice
    // stable.
    for (q->first(); !q->eof(); q->next()) {
        const db::Query &r = *q;
        a.titular = acTexto(r, "nmPessoa");
        a.nascimento = acDataTexto(r, "dtNascimento");
        a.falecimento = acDataTexto(r, "dtFalecimento");
        a.rg = acTexto(r, "cdRG");
        a.cpf = acTexto(r, "cdCPF");
        a.fones = acTexto(r, "cdTelefones");
        a.estadoCivil = acTexto(r, "dsEstadoCivil");
        a.religiao = acTexto(r, "nmReligiao");
        a.profissao = acTexto(r, "nmProfissao");
        a.email = acTexto(r, "dsEmail");
        a.parentesco = acTexto(r, "nmParentesco");
        a.celular = acTexto(r, "cdFoneSMS");
        a.logradouro = acTexto(r, "nmLogradouro");
        a.numero = acTexto(r, "nnEnderecoReside");
        a.bairro = acTexto(r, "nmBairro");
        a.cidade = acCidadeUF(acTexto(r, "nmCidade"), acTexto(r, "sgEstado"));
        a.logradouroCobranca = acTexto(r, "nmLogradouroCobranca");
        a.numeroCobranca = acTexto(r, "nnEnderecoCobra");
        a.bairroCobranca = acTexto(r, "nmBairroCobranca");
        a.cidadeCobranca = acCidadeUF(acTexto(r, "nmCidadeCobranca"), acTexto(r, "sgEstadoCobranca"));
        a.filial = acTexto(r, "nmFilial");
        a.funcionario = acTexto(r, "FuncionarioContrato");
        a.ddVencimento = acTexto(r, "ddVencimento");
        a.idServico = r.fieldByName(QStringLiteral("idServico")).asInteger();
        a.plano = acTexto(r, "dsServico");
        a.adesao = acDataTexto(r, "dtAdesao");
        a.carencia = acDataTexto(r, "dtCarencia");
        a.funcionarioPlano = acTexto(r, "FuncionarioServicoContrato");
    }
    // Clears what an earlier plan choice left behind, since Grava would turn a leftover price into
    // an invoice.
    d.plano.vlMigracao = 0;
    d.plano.idServicoNovo = 0;
    d.plano.idFaturaMigracao = 0;
    d.segurado.idPessoaAnterior = 0;
    // The 0 asks for the persons now marked as insured. The holder sorts before the dependants, so
    // the first entry is the holder whenever the holder is among them.
    const QList<PessoaAssegurada> s = AsseguradosAtuais(c.conn, c.idContrato, 0);
    d.segurado.idPessoaAnterior = s.isEmpty() ? 0 : s.first().idPessoa;
}

// Works in two ways. With a previous person's key above 0 it returns that person if they belong to
// the contract, whatever their insured mark. With 0 or less it returns the marked persons, and
// none at all once the contract has a row in cntServicoCliente.
QList<PessoaAssegurada> AsseguradosAtuais(db::Connection *conn, int idContrato, int idPessoaAnterior)
{
    // The first half reads the holder, type T, and the second the dependants, type D; ordem puts
    // the holder first and the names sort within each half. Both halves must keep the same columns
    // and the same filter.
    auto q = db::NovaQuery(QStringLiteral(R"(
select X.* from (
select P.idPessoa as idChave, 'T' as nmTipo, P.nmPessoa, PF.dtNascimento, PF.cdRG, P.cdCPF, P.cdTelefones as cdTelefone,
       P.cdFoneSMS as cdFoneSms, 0 as ordem
  from cntContrato C
  join tbgPessoa P on P.idPessoa = C.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
 where C.idContrato = :c
   and ((:ant > 0 and P.idPessoa = :ant)
        or (:ant <= 0 and coalesce(PF.flAsseguradoG36, false)
            and not exists (select 1 from cntServicoCliente SC where SC.idContrato = C.idContrato)))
union all
select P.idPessoa, 'D', P.nmPessoa, PF.dtNascimento, PF.cdRG, P.cdCPF, P.cdTelefones, P.cdFoneSMS, 1
  from cntDependente D
  join tbgPessoa P on P.idPessoa = D.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa
 where D.idContrato = :c
   and ((:ant > 0 and P.idPessoa = :ant)
        or (:ant <= 0 and coalesce(PF.flAsseguradoG36, false)
            and not exists (select 1 from cntServicoCliente SC where SC.idContrato = D.idContrato)))
) X order by X.ordem, X.nmPessoa)"),
                           conn, {{QStringLiteral("c"), idContrato}, {QStringLiteral("ant"), idPessoaAnterior}});
    QList<PessoaAssegurada> out;
    for (q->first(); !q->eof(); q->next()) {
        const db::Query &r = *q;
        // The values are matched by position, so their order must follow the fields of
        // PessoaAssegurada.
        out.append({r.fieldByName(QStringLiteral("idChave")).asInteger(), acTexto(r, "nmTipo"), acTexto(r, "nmPessoa"),
                    acDataTexto(r, "dtNascimento"), acTexto(r, "cdRG"), acTexto(r, "cdCPF"), acTexto(r, "cdTelefone"), acTexto(r, "cdFoneSms")});
    }
    return out;
}

// The reverse of DaSolicitacao: reads the stored row back into both the old and the new values. A
// column added to the save needs its counterpart here, or a correction would write it back empty.
void RecarregaAlteracao(DadosSolicitacao &d, const ContextoSolicitacao &c)
{
    // The row stores the plans by description alone, so their keys are looked up again by that
    // text among the active services, the lowest key winning. The price is the migration table's
    // current one. A description that no longer matches gives 0.
    auto q = db::NovaQuery(QStringLiteral(R"(
select A.*, F.vlPago as vlPagoMigracao, F.dtPago as dtPagoMigracao, F.dtVencimento as dtVencimentoMigracao,
       coalesce((select M.vlMigracao from cntServicoMigracao M
                   join cntServico S1 on S1.idServico = M.idServicoAntigo
                   join cntServico S2 on S2.idServico = M.idServicoNovo
                  where S1.dsServico = A.dsPlanoDe and S2.dsServico = A.dsPlanoPara
                  order by M.idServicoMigracao limit 1), 0) as vlMigracaoAtual,
       coalesce((select S.idServico from cntServico S where S.dsServico = A.dsPlanoDe and S.flAtivo
                  order by S.idServico limit 1), 0) as idServicoAtual,
       coalesce((select S.idServico from cntServico S where S.dsServico = A.dsPlanoPara and S.flAtivo
                  order by S.idServico limit 1), 0) as idServicoNovo
  from cpdAlteracaoContratual A
  left join cntFatura F on F.idFatura = A.idFaturaMigracao
 where A.idSolicitacao = :s)"),
                           c.conn, {{QStringLiteral("s"), c.idSolicitacaoAlteracao}});
    // Without a stored row the form's values are left untouched.
    if (q->eof())
        return;
    const db::Query &r = *q;
    auto b = [&r](const char *n) { return r.fieldByName(QString::fromLatin1(n)).asBoolean(); };
    auto t = [&r](const char *n) { return acTexto(r, n); };
    AtuaisContrato &a = d.atuais;

    // holder
    a.titular = t("nmTitularDe");
    a.nascimento = acDataTexto(r, "dtNascimentoDe");
    a.falecimento = acDataTexto(r, "dtFalecimentoTitular");
    a.rg = t("cdRGDe");
    a.cpf = t("cdCPFDe");
    a.fones = t("dsTelefoneDe");
    a.estadoCivil = t("dsEstadoCivilDe");
    a.religiao = t("nmReligiaoDe");
    a.profissao = t("nmProfissaoDe");
    a.celular = t("cdFoneSMSDe");
    a.email = t("dsEmailDe");
    a.parentesco = t("nmParentescoDe");
    DadosTitular &ti = d.titular;
    // Undoes the three flags of the save: 2, 1 or 0, and -1 when none is set, as in a request that
    // did not touch the holder.
    ti.tipo = b("flTitularExterno") ? 2 : b("flSubstituiTitular") ? 1 : b("flCorrigeTitular") ? 0 : -1;
    ti.saiDoPlano = b("flTitularSaiDoContrato");
    ti.nome = t("nmTitularPara");
    // The name counts as already chosen when one was stored, so the form need not ask for it
    // again.
    ti.nomeEscolhido = !ti.nome.isEmpty();
    ti.nascimento = acDataTexto(r, "dtNascimentoPara");
    ti.rg = t("cdRGPara");
    // Comes back as bare digits, because the save strips the mask; the new mobile number below
    // does too.
    ti.cpf = t("cdCPFPara");
    ti.fones = t("dsTelefonePara");
    ti.estadoCivil = t("dsEstadoCivilPara");
    ti.religiao = t("nmReligiaoPara");
    ti.profissao = t("nmProfissaoPara");
    ti.email = t("dsEmailPara");
    ti.apelido = t("dsApelido");
    ti.celular = t("cdFoneSMSPara");
    ti.parentesco = t("nmParentescoPara");
    ti.parentescoEscolhido = !ti.parentesco.isEmpty();

    // additional data
    DadosAdicionais &x = d.adicionais;
    x.alteraEndereco = b("flAlteraEndereco");
    a.logradouro = t("dsEnderecoDe");
    a.numero = t("nnEnderecoDe");
    a.bairro = t("nmBairroDe");
    a.cidade = t("nmCidadeDe");
    x.endereco = t("dsEnderecoPara");
    x.numero = t("nnEnderecoPara");
    x.bairro = t("nmBairroPara");
    x.cidade = t("nmCidadePara");
    x.complemento = t("dsComplementoPara");
    x.cep = t("cdCEP");
    x.pontoRef = t("dsPontoRefReside");
    x.alteraFilial = b("flAlteraFilial");
    a.filial = t("filialDe");
    x.filial = t("filialPara");
    x.filialEscolhida = !x.filial.isEmpty();
    // Either flag means that the seller changes, and the first one decides the type. When neither
    // is set the type reads 1, which has no effect because the save looks at alteraFuncionario
    // first.
    x.alteraFuncionario = b("flAlteraFuncionario") || b("flAlteraFuncionarioTaxa");
    x.tipoFuncionario = b("flAlteraFuncionario") ? 0 : 1;
    x.funcionarioAtual = t("nmFuncionarioDe");
    x.funcionario = t("nmFuncionarioPara");
    x.funcionarioEscolhido = !x.funcionario.isEmpty();

    // payment
    DadosPagamento &g = d.pagamento;
    g.debitoAutomatico = b("flGeraDebito");
    g.agencia = t("cdAgenciaBancoDebito");
    g.conta = t("cdContaBancoDebito");
    g.cpfDebito = t("cdCPFBancoDebito");
    g.idBancoDebito = r.fieldByName(QStringLiteral("idBancoDebito")).asInteger();
    g.contaOperacao = t("cdContaOperacao");
    g.alteraCobranca = b("flAlteraEnderecoCobranca");
    // With no change of billing address the operation is -1. Otherwise the include and exclude
    // flags give 1 or 2, and neither of them means a plain change, 0.
    g.cobranca = !g.alteraCobranca ? -1 : b("flIncluirEnderecoCobranca") ? 1 : b("flExcluirEnderecoCobranca") ? 2 : 0;
    a.logradouroCobranca = t("dsEnderecoCobrancaDe");
    a.numeroCobranca = t("nnEnderecoCobrancaDe");
    a.bairroCobranca = t("nmBairroCobrancaDe");
    a.cidadeCobranca = t("nmCidadeCobrancaDe");
    g.endereco = t("dsEnderecoCobrancaPara");
    g.numero = t("nnEnderecoCobrancaPara");
    g.bairro = t("nmBairroCobrancaPara");
    g.cidade = t("nmCidadeCobrancaPara");
    g.complemento = t("dsComplementoCobrancaPara");
    g.cep = t("cdCEPCobranca");
    g.pontoRef = t("dsPontoRefCobra");

    // plan and due day
    DadosPlano &p = d.plano;
    p.alteraPlano = b("flAlteraPlano");
    a.plano = t("dsPlanoDe");
    p.plano = t("dsPlanoPara");
    p.planoEscolhido = !p.plano.isEmpty();
    a.funcionarioPlano = t("nmFuncionarioPlanoDe");
    p.funcionario = t("nmFuncionarioPlanoPara");
    p.funcionarioEscolhido = !p.funcionario.isEmpty();
    a.adesao = acDataTexto(r, "dtAdesaoDe");
    a.carencia = acDataTexto(r, "dtCarenciaDe");
    p.novaAdesao = acDataTexto(r, "dtAdesaoPara");
    p.novaCarencia = acDataTexto(r, "dtCarenciaPara");
    // This price decides in Grava whether the request still has a paid move; 0 means that it has
    // none.
    p.vlMigracao = r.fieldByName(QStringLiteral("vlMigracaoAtual")).asFloat();
    a.idServico = r.fieldByName(QStringLiteral("idServicoAtual")).asInteger();
    p.idServicoNovo = r.fieldByName(QStringLiteral("idServicoNovo")).asInteger();
    // Kept for the form; Grava reads the key again from the database before it decides whether to
    // write an invoice.
    p.idFaturaMigracao = r.fieldByName(QStringLiteral("idFaturaMigracao")).asInteger();
    p.alteraVencimento = b("flAlteraVencimento");
    a.ddVencimento = t("ddVencimentoDe");
    // Forces the day into 1 to 31, so a stored 0 becomes 1 and a 45 becomes 31. This gives a valid
    // day even when the request did not change the due day.
    p.diaVencimento = qBound(1, r.fieldByName(QStringLiteral("ddVencimentoPara")).asInteger(), 31);
    p.cancelamentoSVA = b("flCancelamentoSVA");
    p.justificativaSVA = t("dsJustificativaSVA");

    // insured person
    DadosSegurado &s = d.segurado;
    s.idPessoa = r.fieldByName(QStringLiteral("idPessoaSegurado")).asInteger();
    s.nome = t("nmPessoaSegurado");
    s.rg = t("cdRGSegurado");
    s.cpf = t("cdCPFSegurado");
    s.fones = t("cdTelefonesSegurado");
    s.foneSMS = t("cdFoneSMSSegurado");
    s.nascimento = acDataTexto(r, "dtNascimentoSegurado");
    // Taken from the row and not from AsseguradosAtuais, because the insured marks may have
    // changed since the request was saved.
    s.idPessoaAnterior = r.fieldByName(QStringLiteral("idPessoaAsseguradoAnterior")).asInteger();
    s.abreMaoSeguro = b("flRenunciaSeguro");
    s.anexoRenuncia = t("urlAnexoTermoRenuncia");
    // The renunciation file counts as chosen just when the insurance is given up and a file is
    // stored, matching the save, which writes Null for the file in the other case.
    s.anexoRenunciaEscolhido = s.abreMaoSeguro && !s.anexoRenuncia.isEmpty();
}

} // namespace backoffice
