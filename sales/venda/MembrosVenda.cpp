/*
 * Keeps the people and services of a sale: the services sold, the dependants with their adhesions
 * and individual plans, and the beneficiaries and insured persons. LeVendaMembros and
 * LeServicoCatalogo take snapshots of the sale and of a catalogue service; the Valida methods, the
 * price choice and the waiting period rules work on those, and the writes go through procMembro to
 * stored procedures. Methods that write open a transaction and commit as their last database step,
 * so a refusal, which is thrown, leaves before the commit. The classes share just the session and
 * a connection. Snapshots are not refreshed by a write: a caller that validates again after one
 * must read the sale anew.
 */
#include "sales/venda/MembrosVenda.h"

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"
#include "sales/venda/Venda.h"

namespace venda {

namespace {

// A null connection stands for the main one. The result is dereferenced at once, so a caller that
// passes none needs the main connection to exist already.
db::Connection &conexaoMembros(db::Connection *c) { return c ? *c : *db::mainConnection(); }
// Keys of zero or less mean "none" in the structs, and go to the database as NULL rather than as a
// key 0 that would point at no row.
QVariant chaveMembro(int k) { return k > 0 ? QVariant(k) : QVariant(); }
// An invalid QDate is the structs' way of saying "no date"; it becomes NULL here.
QVariant dataMembro(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
// Text of blanks alone becomes NULL, so a column is either empty for the database too or holds
// trimmed text.
QVariant textoMembro(const QString &t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}
const QString kRetornoMembro = QStringLiteral("Retorno");

// Runs a procedure with named arguments (the "Retorno" output added); a refusal throws.
QVariantMap procMembro(db::Connection *c, const QString &nome, QList<db::ArgProc> args, const QString &recusa)
{
    db::StoredProc sp(nome, c);
    // Set before the call, since this is the message given for a refusal. The arguments were taken
    // by value, so the output appended below does not show up in the caller's list. Outputs are
    // then read from the returned map by their parameter name, as Adiciona does with
    // "idServicoVenda".
    sp.setMensagemRecusa(recusa);
    args.append({kRetornoMembro, QVariant(), db::ParamDir::Out});
    return sp.executa(args);
}

// Fills the result the Valida methods return: the message, its kind, the name of the input it
// concerns and the page that input is on. With the defaults the failure belongs to no input and no
// page.
FalhaValidacao falhaMembro(const QString &m, bool erro, const QString &campo = QString(), int pagina = pgNenhuma)
{
    FalhaValidacao f;
    f.mensagem = m;
    f.erro = erro;
    f.campo = campo;
    f.pagina = pagina;
    return f;
}

bool emailMembroValido(const QString &e)
{
    const QString s = e.trimmed();
    const int a = s.indexOf(QLatin1Char('@'));
    return a > 0 && s.indexOf(QLatin1Char('.'), a) > a + 1 && !s.endsWith(QLatin1Char('.')) && !s.contains(QLatin1Char(' '));
}

} // namespace

// ---------------------------------------------------------------- waiting periods
FlagsCarencia FlagsCarenciaDe(bool convenioZera, const TcomPromocaoVendaCarenciaValorAdesao *promocao)
{
    FlagsCarencia f;
    f.flZeraCarencia = convenioZera;
    // A promotion replaces what the agreement says instead of adding to it. With convenioZera true
    // and a promotion whose flZeraCarencia is false, the result is false and the promotion's own
    // reduced period, if it has one, applies. A promotion without a positive id counts as none and
    // leaves the agreement's flag in force.
    if (promocao && promocao->idPromocao > 0) {
        f.flZeraCarencia = promocao->flZeraCarencia;
        f.flCarenciaReduzida = promocao->flCarenciaReduzida;
        f.nnQtdDias = promocao->nnQtdDias;
    }
    return f;
}

FlagsCarencia FlagsCarenciaDaVenda(int idVenda, db::Connection *c)
{
    // The left joins keep the sale's row when it has no agreement or no promotion, and the
    // coalesces turn the missing flags into false and the missing days into 0.
    auto q = db::NovaQuery(QStringLiteral(
        "select coalesce(CE.flZeraCarencia, false) as flConvenio, P.idPromocao, coalesce(P.flZeraCarencia, false) as flZera,"
        "       coalesce(P.flCarenciaReduzida, false) as flReduzida, coalesce(P.nnQtdDias, 0) as nnQtdDias"
        "  from comVenda V"
        "  left join cntConvenioEmpresa CE on CE.idConvenioEmpresa = V.idConvenioEmpresa"
        "  left join comPromocaoVendaCarenciaValorAdesao P on P.idPromocao = V.idPromocao"
        " where V.idVenda = :v"), &conexaoMembros(c), {{QStringLiteral("v"), idVenda}});
    // An unknown sale gets the default flags, the same as one with neither agreement nor
    // promotion.
    if (q->eof())
        return {};
    TcomPromocaoVendaCarenciaValorAdesao p;
    p.idPromocao = q->fieldByName(QStringLiteral("idPromocao")).asInteger();
    p.flZeraCarencia = q->fieldByName(QStringLiteral("flZera")).asBoolean();
    p.flCarenciaReduzida = q->fieldByName(QStringLiteral("flReduzida")).asBoolean();
    p.nnQtdDias = q->fieldByName(QStringLiteral("nnQtdDias")).asInteger();
    // The precedence between agreement and promotion is left to FlagsCarenciaDe, so that it is
    // decided in one place for flags read here and flags built by a caller.
    return FlagsCarenciaDe(q->fieldByName(QStringLiteral("flConvenio")).asBoolean(), &p);
}

// Age in completed years, or -1 when either date is invalid; callers must tell that -1 from a real
// age. The year difference is lowered by one while the birthday is still ahead: born on
// 15/06/2000, on 14/06/2024 the difference is 24 and the result 23, and a day later it is 24.
// Someone born on 29 February completes the year on 1 March when the year is not a leap one.
int IdadeEm(const QDate &dtNascimento, const QDate &hoje)
{
    if (!dtNascimento.isValid() || !hoje.isValid())
        return -1;
    int anos = hoje.year() - dtNascimento.year();
    if (hoje.month() < dtNascimento.month() || (hoje.month() == dtNascimento.month() && hoje.day() < dtNascimento.day()))
        --anos;
    return anos;
}

// The waiting period of a service without regard to the member's age. The order of the tests is
// the rule: zeroing wins over reducing, and 90 days apply when neither flag is set. For a sale on
// 10/01/2024 that gives 10/01/2024 when zeroed, 09/02/2024 when reduced to 30 days and 09/04/2024
// otherwise. Without a valid sale date the result is an invalid date, which dataMembro later
// writes as NULL.
QDate TCarencia::Servico(const QDate &dtVenda, const FlagsCarencia &f)
{
    if (!dtVenda.isValid())
        return {};
    if (f.flZeraCarencia)
        return dtVenda;
    if (f.flCarenciaReduzida)
        return dtVenda.addDays(f.nnQtdDias);
    return dtVenda.addDays(90);
}

int TCarencia::DiasMembro(int idTipoContrato, int idServico, const QDate &dtNascimento) const
{
    // The days by contract type, service and birth date are decided in the database function,
    // which ListaPadrao calls too, so both agree. A missing birth date reaches it as NULL. The 90
    // handed over as the default matches the period Servico uses.
    return db::Volte(QStringLiteral("select fnDiasCarenciaMembro(:t, :s, :n) as d"), QStringLiteral("d"),
                     {{QStringLiteral("t"), idTipoContrato}, {QStringLiteral("s"), idServico},
                      {QStringLiteral("n"), dataMembro(dtNascimento)}},
                     90, &conexaoMembros(m_conn))
        .toInt();
}

// The end of a member's waiting period, counted from the sale date. Either flag settles it through
// Servico, without asking the database; the days that depend on the birth date count just when
// neither is set. An invalid sale date gives an invalid result.
QDate TCarencia::Membro(int idTipoContrato, int idServico, const QDate &dtNascimento, const QDate &dtVenda,
                        const FlagsCarencia &f) const
{
    if (!dtVenda.isValid())
        return {};
    if (f.flZeraCarencia || f.flCarenciaReduzida)
        return Servico(dtVenda, f);
    return dtVenda.addDays(DiasMembro(idTipoContrato, idServico, dtNascimento));
}

QList<AdesaoPadrao> TCarencia::ListaPadrao(int idVenda, int idTipoContrato, const QDate &dtNascimento,
                                           const QDate &dtVenda, const FlagsCarencia &f) const
{
    // Lists the sale's services that are not billed individually, which are the ones a new
    // dependant joins by default. The waiting date is worked out in the query itself, one call of
    // the function per service, to spare a round trip for each row. False sorts before true, so
    // the unique service comes after the others.
    auto q = db::NovaQuery(QStringLiteral(
        "select SV.idServicoVenda, SV.idServico, S.dsServico, SV.dtAdesao,"
        "       SV.dtAdesao + fnDiasCarenciaMembro(:t, SV.idServico, :n) as dtCalculada"
        "  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
        " where SV.idVenda = :v and not S.flCobrancaIndividual"
        " order by S.flUnico, SV.idServicoVenda"), &conexaoMembros(m_conn),
        {{QStringLiteral("v"), idVenda}, {QStringLiteral("t"), idTipoContrato}, {QStringLiteral("n"), dataMembro(dtNascimento)}});
    QList<AdesaoPadrao> r;
    for (q->first(); !q->eof(); q->next()) {
        AdesaoPadrao a;
        a.idServicoVenda = q->fieldByName(QStringLiteral("idServicoVenda")).asInteger();
        a.idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
        a.dsServico = q->fieldByName(QStringLiteral("dsServico")).asString();
        a.dtAdesao = q->fieldByName(QStringLiteral("dtAdesao")).asDate();
        // The two sources count from different days: with a flag set the date starts from the sale
        // date passed in, otherwise the query has already added the days to the service's own
        // adhesion date.
        a.dtCarencia = (f.flZeraCarencia || f.flCarenciaReduzida) ? Servico(dtVenda, f)
                                                                  : q->fieldByName(QStringLiteral("dtCalculada")).asDate();
        r.append(a);
    }
    return r;
}

// ---------------------------------------------------------------- the sale
VendaMembros LeVendaMembros(int idVenda, db::Connection *c)
{
    // Stays at its defaults when the sale does not exist, so a caller sees idVenda unset rather
    // than an exception.
    VendaMembros v;
    // One query gathers what the validations need, so they see the sale at a single moment. The
    // lateral join picks the first active unique service by idServicoVenda, and "on true" keeps
    // the sale when it has none; the dependant quotas are then 0 and TDependentesVenda::Valida
    // refuses dependants. The two counts leave out excluded dependants, and the second takes those
    // older than 75 today. A sale with no flPessoaFisica is read as a natural person's.
    auto q = db::NovaQuery(QStringLiteral(
        "select V.idVenda, coalesce(V.cdContrato, 0) as cdContrato, V.dtVenda::date as dtVenda, V.idTipoVenda,"
        "       coalesce(TV.idTipoContrato, 0) as idTipoContrato, V.idFuncionario, coalesce(V.flPessoaFisica, true) as flPF,"
        "       V.dtNascimento, V.cdCPF, V.cdRG, V.dsEmail, V.dsFoneSMS,"
        "       fnVendaAtendida(V.idVenda) as atendida, fnVendaTemFatura(V.idVenda) as temFatura,"
        "       coalesce(U.idServico, 0) as idServicoUnico, coalesce(U.qtDependentes, 0) as qtDependentes,"
        "       coalesce(U.qtDependentesAdicionais, 0) as qtDependentesAdicionais,"
        "       (select count(*) from comDependenteVenda D where D.idVenda = V.idVenda and not D.flExcluido) as qtDep,"
        "       (select count(*) from comDependenteVenda D where D.idVenda = V.idVenda and not D.flExcluido"
        "           and fnCalculaIdade(D.dtNascimento, current_date) > 75) as qtDep75"
        "  from comVenda V"
        "  left join comTipoVenda TV on TV.idTipoVenda = V.idTipoVenda"
        "  left join lateral (select A.idServico, A.qtDependentes, A.qtDependentesAdicionais from vwComServicosAdesaoVenda A"
        "                      join cntServico S on S.idServico = A.idServico"
        "                     where A.idVenda = V.idVenda and S.flUnico and S.flQuorvane and S.flAtivo"
        "                     order by A.idServicoVenda limit 1) U on true"
        " where V.idVenda = :v"), &conexaoMembros(c), {{QStringLiteral("v"), idVenda}});
    if (q->eof())
        return v;
    // Shorthands for the integer and text columns. They read the query's current row, so they are
    // of use while q stands on the sale.
    auto i = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)).asInteger(); };
    auto s = [&](const char *n) { return q->fieldByName(QString::fromLatin1(n)).asString(); };
    v.idVenda = i("idVenda");
    v.cdContrato = i("cdContrato");
    v.dtVenda = q->fieldByName(QStringLiteral("dtVenda")).asDate();
    v.idTipoVenda = i("idTipoVenda");
    v.idTipoContrato = i("idTipoContrato");
    v.idFuncionario = i("idFuncionario");
    v.flPessoaFisica = q->fieldByName(QStringLiteral("flPF")).asBoolean();
    v.dtNascimento = q->fieldByName(QStringLiteral("dtNascimento")).asDate();
    v.cdCPF = s("cdCPF");
    v.cdRG = s("cdRG");
    v.dsEmail = s("dsEmail");
    v.dsFoneSMS = s("dsFoneSMS");
    v.atendida = q->fieldByName(QStringLiteral("atendida")).asBoolean();
    v.temFatura = q->fieldByName(QStringLiteral("temFatura")).asBoolean();
    v.idServicoUnico = i("idServicoUnico");
    v.qtDependentes = i("qtDependentes");
    v.qtDependentesAdicionais = i("qtDependentesAdicionais");
    v.qtDependentesListados = i("qtDep");
    v.qtDependentesAcima75 = i("qtDep75");
    return v;
}

// ---------------------------------------------------------------- services sold
ServicoCatalogo LeServicoCatalogo(int idServico, db::Connection *c)
{
    // A service that is not found comes back with its defaults; TServicosVenda::Valida detects
    // that with existe(). Flags left NULL in the catalogue are read as false and a missing age
    // limit as 0, which SeguroDoTitular takes as no limit set.
    ServicoCatalogo s;
    auto q = db::NovaQuery(QStringLiteral(
        "select idServico, dsServico, vlServico, vlAdesao, vlServicoAntigo, vlAdesaoAntigo, coalesce(flUnico, false) as flUnico,"
        "       coalesce(qtIdadeLimite, 0) as qtIdadeLimite, coalesce(flCobrancaIndividual, false) as flCobrancaIndividual,"
        "       coalesce(flSeguro, false) as flSeguro, coalesce(flAcessoTeleMedicina, false) as flAcessoTeleMedicina"
        "  from cntServico where idServico = :s"), &conexaoMembros(c), {{QStringLiteral("s"), idServico}});
    if (q->eof())
        return s;
    s.idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
    s.dsServico = q->fieldByName(QStringLiteral("dsServico")).asString();
    // Two price pairs are loaded, the present one and the "Antigo" one. Neither is chosen here:
    // ValoresDoServico picks a pair by the year of the sale.
    s.vlServico = util::Dinheiro::deVariant(q->value(QStringLiteral("vlServico")));
    s.vlAdesao = util::Dinheiro::deVariant(q->value(QStringLiteral("vlAdesao")));
    s.vlServicoAntigo = util::Dinheiro::deVariant(q->value(QStringLiteral("vlServicoAntigo")));
    s.vlAdesaoAntigo = util::Dinheiro::deVariant(q->value(QStringLiteral("vlAdesaoAntigo")));
    s.flUnico = q->fieldByName(QStringLiteral("flUnico")).asBoolean();
    s.qtIdadeLimite = q->fieldByName(QStringLiteral("qtIdadeLimite")).asInteger();
    s.flCobrancaIndividual = q->fieldByName(QStringLiteral("flCobrancaIndividual")).asBoolean();
    s.flSeguro = q->fieldByName(QStringLiteral("flSeguro")).asBoolean();
    s.flAcessoTeleMedicina = q->fieldByName(QStringLiteral("flAcessoTeleMedicina")).asBoolean();
    return s;
}

// Picks the price pair by calendar year, not by elapsed time. A sale of 02/01/2025 handled on
// 30/12/2025 gets the present prices, while one of 31/12/2024 handled on 01/01/2025, a day later,
// gets the "Antigo" pair. An invalid date on either side also leads to the "Antigo" pair. The
// service price and the adhesion price are taken together, never one from each pair.
ValoresServico ValoresDoServico(const ServicoCatalogo &s, const QDate &dtVenda, const QDate &dataContexto)
{
    if (dtVenda.isValid() && dataContexto.isValid() && dtVenda.year() == dataContexto.year())
        return {s.vlServico, s.vlAdesao};
    return {s.vlServicoAntigo, s.vlAdesaoAntigo};
}

// Tells how the holder stands towards the insurance built into a unique service. It concerns
// natural persons and services that are both insurance and unique with an age limit above 0; in
// other cases, or when the age can't be known, the default result comes back. The limit itself is
// still inside: with a limit of 70, a holder aged 70 may waive the insurance, and one aged 71 is
// marked as above the limit and has nothing to waive.
SeguroTitular SeguroDoTitular(const ServicoCatalogo &s, bool flPessoaFisica, const QDate &dtNascimento, const QDate &hoje)
{
    SeguroTitular r;
    if (!flPessoaFisica || !s.flSeguro || !s.flUnico || s.qtIdadeLimite <= 0)
        return r;
    const int idade = IdadeEm(dtNascimento, hoje);
    if (idade < 0)
        return r;
    r.acimaDoLimite = idade > s.qtIdadeLimite;
    r.podeAbrirMao = !r.acimaDoLimite;
    return r;
}

// A null connection is resolved once, here, which is why the methods can dereference m_conn for
// their transactions without a test.
TServicosVenda::TServicosVenda(const TSessaoUsuario &sessao, db::Connection *c) : m_sessao(sessao), m_conn(&conexaoMembros(c)) {}

// Returns the first failure found, or nullopt when the service may be saved; it writes nothing.
// Adiciona and Altera do not call it themselves, so the caller runs it before them. The sale comes
// in as a snapshot: its dates, documents and status are those of the moment LeVendaMembros read
// it. When altering, idServicoVendaAlterado names the row being changed, so it is not counted
// against itself.
std::optional<FalhaValidacao> TServicosVenda::Valida(const VendaMembros &v, const ServicoEscolhido &s, bool inclusao,
                                                     int idServicoVendaAlterado) const
{
    const ServicoCatalogo c = LeServicoCatalogo(s.idServico, m_conn);
    if (!c.existe())
        return falhaMembro(QStringLiteral("Escolha um Serviço pra adicionar!"), true, QStringLiteral("cbbServico"));
    if (!v.dtVenda.isValid())
        return falhaMembro(QStringLiteral("ATENÇÃO! A data de Adesão é inválida!"), false, QStringLiteral("medtDtVenda"), pgDadosCadastrais);
    if (!s.dtCarencia.isValid())
        return falhaMembro(QStringLiteral("ATENÇÃO! A data de Carência é inválida!"), false, QStringLiteral("medtCarenciaServico"));
    // Ages are judged by the session's server date, the same source Adiciona uses, and not by the
    // clock of the user's machine.
    const QDate hoje = m_sessao.DataServidor(m_conn).date();
    // The holder's own documents matter just when the holder takes an individually billed
    // insurance or telemedicine service. For other services the sale can go on with these fields
    // incomplete.
    if (s.titularIndividual && c.flCobrancaIndividual && (c.flSeguro || c.flAcessoTeleMedicina)) {
        if (!util::ValidaCPF(v.cdCPF))
            return falhaMembro(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"), true, QStringLiteral("edtCPF"), pgTitular);
        if (!v.dtNascimento.isValid())
            return falhaMembro(QStringLiteral("ATENÇÃO! A data de Nascimento é inválida!"), true, QStringLiteral("medtDtNascimento"), pgTitular);
        // Insurance asks for the RG and an age of 18 or more. The contact test in the other branch
        // is for telemedicine without insurance, so a service with both flags is held to the
        // insurance rules alone.
        if (c.flSeguro) {
            if (v.cdRG.trimmed().isEmpty())
                return falhaMembro(QStringLiteral("ATENÇÃO! O RG é obrigatório!"), false, QStringLiteral("edtRG"), pgTitular);
            // The birth date was tested above, so -1 does not arise from the holder's side here;
            // were it to come, it would fall on the refusing side. An age of 17 is refused and 18
            // passes.
            if (IdadeEm(v.dtNascimento, hoje) <= 17)
                return falhaMembro(QStringLiteral("ATENÇÃO! A Idade Não pode Ser Menor que 18 Anos!"), false,
                             QStringLiteral("medtDtNascimento"), pgTitular);
        } else if (!emailMembroValido(v.dsEmail) && util::RetornaNumeros(v.dsFoneSMS).size() < 11) {
            // Reached when neither contact serves: an e-mail of valid shape is enough, and so is a
            // phone with 11 digits or more once punctuation is removed.
            return falhaMembro(QStringLiteral("ATENÇÃO! Informe o Celular ou Email!"), true, QStringLiteral("medtFoneSMS"), pgTitular);
        }
    }
    // These two stops hold for a new service. Changing one already in the sale skips them.
    if (inclusao) {
        if (v.atendida)
            return falhaMembro(QStringLiteral("Esta Soliciitação já foi Atendida pelo CPD!"), false, QStringLiteral("cbbServico"));
        if (v.temFatura)
            return falhaMembro(QStringLiteral("A fatura de adesão foi gerada.\nNão é possível inserir outros serviços"), true);
    }
    // A sale holds one unique service. The row being altered is left out of the count: if row 40
    // is the sale's unique service, changing row 40 to another unique one counts 0 and passes,
    // while turning row 41 into a unique one counts 1 and is refused. An inclusion has no row yet,
    // so 0 stands in its place.
    if (c.flUnico) {
        const int outros = db::Volte(QStringLiteral(
            "select count(*) as n from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
            " where SV.idVenda = :v and S.flUnico and SV.idServicoVenda <> :a"), QStringLiteral("n"),
            {{QStringLiteral("v"), v.idVenda}, {QStringLiteral("a"), inclusao ? 0 : idServicoVendaAlterado}}, 0, m_conn).toInt();
        if (outros > 0)
            return falhaMembro(QStringLiteral("Só é permitido adicionar um Serviço Único!"), true, QStringLiteral("cbbServico"));
    }
    return std::nullopt;
}

// Writes the holder's adhesion to a service already in the sale; the NULL idDependenteVenda is
// what marks it as the holder's. The waiting date is worked out from the birth date and the sale's
// stored flags, and so may differ from the dtCarencia chosen for the service row. It opens no
// transaction of its own and relies on the one Adiciona or Altera holds.
void TServicosVenda::AdesaoTitular(const VendaMembros &v, int idServicoVenda, int idServico)
{
    const QDate dtCarencia = TCarencia(m_conn).Membro(v.idTipoContrato, idServico, v.dtNascimento, v.dtVenda,
                                                      FlagsCarenciaDaVenda(v.idVenda, m_conn));
    procMembro(m_conn, QStringLiteral("SPIcomAdesoesServicoCliente"),
         {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out},
          {QStringLiteral("idVenda"), v.idVenda},
          {QStringLiteral("idDependenteVenda"), QVariant()},
          {QStringLiteral("idServicoVenda"), idServicoVenda},
          {QStringLiteral("dtAdesao"), dataMembro(v.dtVenda)},
          {QStringLiteral("dtCarencia"), dataMembro(dtCarencia)}},
         QStringLiteral("Erro Ao Incluir Serviço"));
}

namespace {
// Two records make the holder insured: the flag on the sale, and an insured row naming the
// service, with no dependant. With flTitular true the idChave is a sale's id; for dependants the
// same procedure receives a dependant's id. It runs inside the caller's transaction.
void marcaTitularSegurado(db::Connection *c, int idVenda, int idServico)
{
    procMembro(c, QStringLiteral("SPUcomVenda_Assegurado"),
         {{QStringLiteral("idChave"), idVenda}, {QStringLiteral("flAssegurado"), true}, {QStringLiteral("flTitular"), true}},
         QStringLiteral("Erro Ao Incluir Serviço"));
    procMembro(c, QStringLiteral("SPIcomVendaSegurado"),
         {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idVenda"), idVenda},
          {QStringLiteral("idServico"), idServico}, {QStringLiteral("idDependenteVenda"), QVariant()}},
         QStringLiteral("Erro Ao Incluir Serviço"));
}
} // namespace

// Adds a service and what follows from it for the holder: the individual record, the insured mark
// or its waiver, and the adhesion. Returns the new idServicoVenda. A refusal by any procedure
// throws before the commit.
int TServicosVenda::Adiciona(int idVenda, const ServicoEscolhido &s)
{
    db::Transaction t(*m_conn);
    const VendaMembros v = LeVendaMembros(idVenda, m_conn);
    const ServicoCatalogo c = LeServicoCatalogo(s.idServico, m_conn);
    // Taken once, so that the time stored with the service, the year that picks the price and the
    // holder's age come from the same moment.
    const QDateTime agora = m_sessao.DataServidor(m_conn);
    // Prices are looked up again in the catalogue; ServicoEscolhido is not their source, so what a
    // screen displayed has no bearing on what is stored.
    const ValoresServico val = ValoresDoServico(c, v.dtVenda, agora.date());
    const QVariantMap r = procMembro(m_conn, QStringLiteral("SPIcomServicoVenda"),
        {{QStringLiteral("idServicoVenda"), QVariant(), db::ParamDir::Out},
         {QStringLiteral("idVenda"), idVenda},
         {QStringLiteral("idServico"), s.idServico},
         {QStringLiteral("idUsuarioAdiciona"), m_sessao.idUsuario},
         {QStringLiteral("dtAdicionada"), agora},
         {QStringLiteral("dtAdesao"), dataMembro(v.dtVenda)},
         {QStringLiteral("dtCarencia"), dataMembro(s.dtCarencia)},
         {QStringLiteral("cdRefInicio"), QVariant()},
         {QStringLiteral("cdRefFim"), QVariant()},
         {QStringLiteral("idFuncionario"), chaveMembro(v.idFuncionario)},
         {QStringLiteral("vlServico"), val.vlServico.paraVariant()},
         {QStringLiteral("vlAdesao"), val.vlAdesao.paraVariant()}},
        QStringLiteral("Erro Ao Incluir Serviço"));
    // The key must be known before the adhesion is written, since the adhesion points at this
    // service row.
    const int id = r.value(QStringLiteral("idServicoVenda")).toInt();
    // The choice counts just when the service is really billed individually; for another service a
    // leftover titularIndividual is ignored.
    const bool individual = s.titularIndividual && c.flCobrancaIndividual;
    if (individual) {
        procMembro(m_conn, QStringLiteral("SPIcomServicoCliente"),
             {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idServico"), s.idServico},
              {QStringLiteral("idVenda"), idVenda}, {QStringLiteral("idDependenteVenda"), QVariant()}},
             QStringLiteral("Erro Ao Incluir Serviço"));
        if (c.flSeguro)
            marcaTitularSegurado(m_conn, idVenda, s.idServico);
        AdesaoTitular(v, id, s.idServico);
    }
    // Separate from the individual case above: this is the insurance that comes with a unique
    // service. The waiver is stored just when the holder's age allows one, so abreMaoSeguro set
    // for a service without such insurance writes nothing.
    const SeguroTitular seg = SeguroDoTitular(c, v.flPessoaFisica, v.dtNascimento, agora.date());
    if (s.abreMaoSeguro && seg.podeAbrirMao)
        procMembro(m_conn, QStringLiteral("SPUcomVenda_flAbriuMaoDoSeguro"),
             {{QStringLiteral("idVenda"), idVenda}, {QStringLiteral("flAbriuMaoDoSeguro"), true}},
             QStringLiteral("Erro Ao Incluir Serviço"));
    if (seg.assegurado(s.abreMaoSeguro))
        marcaTitularSegurado(m_conn, idVenda, s.idServico);
    // A service that is not billed individually takes in the holder without being asked. This
    // cannot repeat the adhesion written above, because that one needs flCobrancaIndividual to be
    // true. An individually billed service the holder did not choose gets no adhesion for the
    // holder.
    if (!c.flCobrancaIndividual)
        AdesaoTitular(v, id, s.idServico);
    t.commit();
    return id;
}

// Replaces the service of an existing row and rebuilds the holder's records around it. The old
// state is read first, then the row is updated, then the individual record, the adhesion and the
// insured mark are brought in line with the new choice, all in one transaction.
void TServicosVenda::Altera(int idServicoVenda, const ServicoEscolhido &s)
{
    db::Transaction t(*m_conn);
    // Must come before the update: the joins go through the row's present idServico, so afterwards
    // they would find the new service instead of the old one. An idRegistro of 0 means the holder
    // had no individual record, and flSeguro here tells whether the old service was insurance.
    auto q = db::NovaQuery(QStringLiteral(
        "select SV.idVenda, coalesce(SC.idServicoCliente, 0) as idRegistro, coalesce(S.flSeguro, false) as flSeguro"
        "  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
        "  left join comServicoCliente SC on SC.idVenda = SV.idVenda and SC.idServico = SV.idServico and SC.idDependenteVenda is null"
        " where SV.idServicoVenda = :s"), m_conn, {{QStringLiteral("s"), idServicoVenda}});
    if (q->eof())
        throw db::DbError(QStringLiteral("Selecione o Serviço que Deseja Alterar!"));
    const int idVenda = q->fieldByName(QStringLiteral("idVenda")).asInteger();
    const int idRegistro = q->fieldByName(QStringLiteral("idRegistro")).asInteger();
    const bool eraSeguro = q->fieldByName(QStringLiteral("flSeguro")).asBoolean();
    const VendaMembros v = LeVendaMembros(idVenda, m_conn);
    const ServicoCatalogo c = LeServicoCatalogo(s.idServico, m_conn);
    const ValoresServico val = ValoresDoServico(c, v.dtVenda, m_sessao.DataServidor(m_conn).date());
    const QString erro = QStringLiteral("Erro Ao Alterar Dados do Serviço");
    procMembro(m_conn, QStringLiteral("SPUcomServicoVenda2"),
         {{QStringLiteral("idServicoVenda"), idServicoVenda},
          {QStringLiteral("idServico"), s.idServico},
          {QStringLiteral("idUsuarioAdiciona"), m_sessao.idUsuario},
          {QStringLiteral("dtAdesao"), dataMembro(v.dtVenda)},
          {QStringLiteral("dtCarencia"), dataMembro(s.dtCarencia)},
          {QStringLiteral("idFuncionario"), chaveMembro(v.idFuncionario)},
          {QStringLiteral("vlServico"), val.vlServico.paraVariant()},
          {QStringLiteral("vlAdesao"), val.vlAdesao.paraVariant()}},
         erro);
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("INCLUSÃO SERVIÇO: ") + c.dsServico, v.cdContrato, historico::Edicao);
    const bool individual = s.titularIndividual && c.flCobrancaIndividual;
    // The holder had an individual record and the new choice has none, either because it was not
    // asked for or because the new service is not billed individually.
    if (!individual && idRegistro > 0)
        procMembro(m_conn, QStringLiteral("SPDcomServicoCliente"), {{QStringLiteral("idRegistro"), idRegistro}}, erro);
    // The holder's adhesion is dropped in each case and written again below where one is due, so
    // that its waiting date follows the new service. Leaving out this step would leave the old
    // adhesion beside the new one.
    procMembro(m_conn, QStringLiteral("SPDcomAdesoesServicoCliente_Servico_Cliente"),
         {{QStringLiteral("idVenda"), idVenda}, {QStringLiteral("idServicoVenda"), idServicoVenda},
          {QStringLiteral("idDependenteVenda"), QVariant()}}, erro);
    if (individual) {
        // An existing record is kept; a second one is not inserted for the same holder.
        if (idRegistro == 0)
            procMembro(m_conn, QStringLiteral("SPIcomServicoCliente"),
                 {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idServico"), s.idServico},
                  {QStringLiteral("idVenda"), idVenda}, {QStringLiteral("idDependenteVenda"), QVariant()}}, erro);
        AdesaoTitular(v, idServicoVenda, s.idServico);
    } else if (idRegistro > 0 && eraSeguro) {
        // The individual record that made the holder insured was removed above, so the insured
        // mark on the sale goes with it.
        procMembro(m_conn, QStringLiteral("SPUcomVenda_Assegurado"),
             {{QStringLiteral("idChave"), idVenda}, {QStringLiteral("flAssegurado"), false}, {QStringLiteral("flTitular"), true}}, erro);
    }
    // Same rule as in Adiciona: the holder belongs to services that are not billed individually,
    // whatever titularIndividual says.
    if (!c.flCobrancaIndividual)
        AdesaoTitular(v, idServicoVenda, s.idServico);
    t.commit();
}

// Takes a service out of the sale. What hangs on it is undone first, the insurance side and the
// individual records, and the service row goes after them; the history line is written in the same
// transaction.
void TServicosVenda::Remove(int idServicoVenda)
{
    db::Transaction t(*m_conn);
    auto q = db::NovaQuery(QStringLiteral(
        "select SV.idVenda, SV.idServico, S.dsServico, coalesce(S.flSeguro, false) as flSeguro, coalesce(S.flUnico, false) as flUnico,"
        "       coalesce(S.flCobrancaIndividual, false) as flInd"
        "  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico where SV.idServicoVenda = :s"),
        m_conn, {{QStringLiteral("s"), idServicoVenda}});
    if (q->eof())
        throw db::DbError(QStringLiteral("Selecione o serviço que deseja excluir!"));
    const int idVenda = q->fieldByName(QStringLiteral("idVenda")).asInteger();
    const int idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
    const QString erro = QStringLiteral("Erro ao excluir o serviço");
    if (q->fieldByName(QStringLiteral("flSeguro")).asBoolean()) {
        // The beneficiaries are found by sale, not by service: the ones not yet excluded are each
        // excluded in turn, with the user recorded as the author.
        auto b = db::NovaQuery(QStringLiteral("select idDependenteVendaCobertura as id from comDependenteCobertura"
                                              " where idVenda = :v and not flExcluido"), m_conn, {{QStringLiteral("v"), idVenda}});
        for (b->first(); !b->eof(); b->next())
            procMembro(m_conn, QStringLiteral("SPDcomDependenteCobertura_flExcluido"),
                 {{QStringLiteral("idDependenteVendaCobertura"), b->fieldByName(QStringLiteral("id")).asInteger()},
                  {QStringLiteral("idUsuarioCorrecao"), m_sessao.idUsuario}}, erro);
        procMembro(m_conn, QStringLiteral("SPUcomVenda_AsseguradoTodos"), {{QStringLiteral("idVenda"), idVenda}}, erro);
        // The waiver belongs to the insurance of a unique service, as in SeguroDoTitular. It is
        // reset with the service, so that a unique service added later does not start out with the
        // old waiver.
        if (q->fieldByName(QStringLiteral("flUnico")).asBoolean())
            procMembro(m_conn, QStringLiteral("SPUcomVenda_flAbriuMaoDoSeguro"),
                 {{QStringLiteral("idVenda"), idVenda}, {QStringLiteral("flAbriuMaoDoSeguro"), false}}, erro);
    }
    // Goes by service and sale with no dependant named, unlike SPDcomServicoCliente, which removes
    // one record by its key.
    if (q->fieldByName(QStringLiteral("flInd")).asBoolean())
        procMembro(m_conn, QStringLiteral("SPDcomServicoCliente_PorServico"),
             {{QStringLiteral("idServico"), idServico}, {QStringLiteral("idVenda"), idVenda}}, erro);
    const QString ds = q->fieldByName(QStringLiteral("dsServico")).asString();
    procMembro(m_conn, QStringLiteral("SPDcomServicoVenda"), {{QStringLiteral("idServicoVenda"), idServicoVenda}}, erro);
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("EXCLUSÃO SERVIÇO: ") + ds, LeVendaMembros(idVenda, m_conn).cdContrato,
                                             historico::Edicao);
    t.commit();
}

void TServicosVenda::RemoveTitularIndividual(int idServicoVenda)
{
    // Withdraws the holder from an individually billed service while the service itself stays in
    // the sale, where dependants may still have it. Adhesion, individual record and, for
    // insurance, the insured mark are undone together.
    db::Transaction t(*m_conn);
    // The inner join to the holder's record, the one with a NULL dependant, makes the query empty
    // both for an unknown service and for one the holder does not have individually. Both end in
    // the same message.
    auto q = db::NovaQuery(QStringLiteral(
        "select SV.idVenda, SC.idServicoCliente, coalesce(S.flSeguro, false) as flSeguro"
        "  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
        "  join comServicoCliente SC on SC.idVenda = SV.idVenda and SC.idServico = SV.idServico and SC.idDependenteVenda is null"
        " where SV.idServicoVenda = :s"), m_conn, {{QStringLiteral("s"), idServicoVenda}});
    if (q->eof())
        throw db::DbError(QStringLiteral("Selecione o serviço Individual do Titular que Deseja remover do mesmo!"));
    const int idVenda = q->fieldByName(QStringLiteral("idVenda")).asInteger();
    const QString erro = QStringLiteral("Erro ao remover");
    procMembro(m_conn, QStringLiteral("SPDcomAdesoesServicoCliente_Servico_Cliente"),
         {{QStringLiteral("idVenda"), idVenda}, {QStringLiteral("idServicoVenda"), idServicoVenda},
          {QStringLiteral("idDependenteVenda"), QVariant()}}, erro);
    procMembro(m_conn, QStringLiteral("SPDcomServicoCliente"),
         {{QStringLiteral("idRegistro"), q->fieldByName(QStringLiteral("idServicoCliente")).asInteger()}}, erro);
    if (q->fieldByName(QStringLiteral("flSeguro")).asBoolean())
        procMembro(m_conn, QStringLiteral("SPUcomVenda_Assegurado"),
             {{QStringLiteral("idChave"), idVenda}, {QStringLiteral("flAssegurado"), false}, {QStringLiteral("flTitular"), true}}, erro);
    t.commit();
}

// ---------------------------------------------------------------- dependants
bool NaListaConfigurada(const QString &grupo, int valor)
{
    // Lists of ids kept in a table, so plans and kinships can be added to a rule without a change
    // here. A group that does not exist counts 0 and answers false, which turns off the rule that
    // asks for it.
    return db::Volte(QStringLiteral("select count(*) as n from tbgConstanteId where nmGrupo = :g and nnValor = :v"),
                     QStringLiteral("n"), {{QStringLiteral("g"), grupo}, {QStringLiteral("v"), valor}}, 0)
               .toInt() > 0;
}

// Tells whether a dependant is insured by the plan's rule. The unique service must be in the
// configured list, and the kinship then decides the age limit. Age is measured on the sale date,
// not today, so the answer for a sale does not change as time passes. Missing dates, no unique
// service or a kinship in neither list give false.
bool SeguradoPorRegra(int idServicoUnico, int idParentesco, const QDate &dtNascimento, const QDate &dtVenda)
{
    if (!dtNascimento.isValid() || !dtVenda.isValid() || idServicoUnico <= 0)
        return false;
    if (!NaListaConfigurada(QStringLiteral("PlanoDependenteSegurado"), idServicoUnico))
        return false;
    // 900 months are 75 years, and the 252 below are 21. The birthday itself is already outside:
    // born on 10/03/1950, the limit falls on 10/03/2025, so a sale of 09/03/2025 is insured and
    // one of 10/03/2025 is not. This list is asked first, so a kinship present in both gets the
    // limit of 75.
    if (NaListaConfigurada(QStringLiteral("ParentescoSeguradoAte75"), idParentesco))
        return dtVenda < dtNascimento.addMonths(900);
    if (NaListaConfigurada(QStringLiteral("ParentescoSeguradoAte21"), idParentesco))
        return dtVenda < dtNascimento.addMonths(252);
    return false;
}

TDependentesVenda::TDependentesVenda(const TSessaoUsuario &sessao, db::Connection *c) : m_sessao(sessao), m_conn(&conexaoMembros(c)) {}

// Checks the dependant's data, then, for an inclusion, whether the person is already in another
// contract and whether the sale has room. The quota figures come from the snapshot v, so it must
// be read after the last dependant was saved. confirma lets the user accept a CPF already found in
// a contract; without it that question is skipped.
std::optional<FalhaValidacao> TDependentesVenda::Valida(const VendaMembros &v, const DadosDependente &d, bool inclusao,
                                                        const std::function<bool(const QString &)> &confirma) const
{
    if (d.nmDependente.trimmed().isEmpty())
        return falhaMembro(QStringLiteral("ATENÇÃO! O nome do dependente é obrigatório!"), false, QStringLiteral("edtNomeDependente"));
    if (!d.dtNascimento.isValid())
        return falhaMembro(QStringLiteral("ATENÇÃO! A data de nascimento é obrigatória para o dependente!"), false,
                     QStringLiteral("medtNascDepende"));
    if (d.idParentesco <= 0)
        return falhaMembro(QStringLiteral("ATENÇÃO! O parentesco é obrigatório!"), false, QStringLiteral("cbbParentesco"));
    // The CPF is optional, but a typed one must be valid. Punctuation is removed before both
    // tests, so a mask left empty counts as no CPF.
    if (!util::RetornaNumeros(d.cdCPF).isEmpty() && !util::ValidaCPF(util::RetornaNumeros(d.cdCPF)))
        return falhaMembro(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"), false, QStringLiteral("edtCPFDepende"));
    // An alteration stops here. It adds nobody to the sale, so the quota and the search in other
    // contracts do not apply to it.
    if (!inclusao)
        return std::nullopt;
    // The holder of another live contract (same name, accents and case aside, and birth date) is no one's
    // dependant.
    const QVariant titularEmOutro = db::Volte(QStringLiteral(
        "select C.cdContrato::text as cd from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa"
        " where C.idStatus in (1, 4) and coalesce(C.idStatusAdimplenciaComercial, 0) <> 18"
        "   and P.dtNascimento = :nasc and C.cdContrato::text <> :cd"
        "   and strpos(fnSemAcento(trim(P.nmPessoa)), fnSemAcento(trim(:nome))) > 0"
        " order by C.cdContrato limit 1"), QStringLiteral("cd"),
        {{QStringLiteral("nasc"), d.dtNascimento}, {QStringLiteral("cd"), QString::number(v.cdContrato)},
         {QStringLiteral("nome"), d.nmDependente.trimmed()}}, QVariant(), m_conn);
    // The birth date must be equal, but the typed name need just occur within the holder's: "ANA
    // SILVA" also finds "MARIANA SILVA" born on the same day. The sale's own contract is left out
    // by its number, so its holder is not reported as being in another contract.
    if (!titularEmOutro.isNull())
        return falhaMembro(QStringLiteral("ATENÇÃO! O Dependente Informado se Encontra como Titular em um outro Plano!\n"
                                          "Contrato de Número: ") + titularEmOutro.toString()
                               + QStringLiteral("\nO mesmo não pode estar como Dependente em outro contrato!"),
                           false, QStringLiteral("edtNomeDependente"));
    // A CPF already in a contract, as a dependant or as the holder: the earliest one is named.
    const QString cpf = util::RetornaNumeros(d.cdCPF);
    // Unlike the holder test above, this one warns and can be overridden. Insere calls Valida
    // without a confirma.
    if (confirma && !cpf.isEmpty()) {
        const QVariant contrato = db::Volte(QStringLiteral(
            "select cd from (select C.cdContrato::text as cd, D.dtInclusao as dt"
            "                  from cntDependente D join cntContrato C on C.idContrato = D.idContrato"
            "                  join tbgPessoa P on P.idPessoa = D.idPessoa left join tbgPessoaFisica F on F.idPessoa = P.idPessoa"
            "                 where :cpf in (P.cdCPF, F.cdCPF)"
            "                union all"
            "                select C.cdContrato::text, C.dtAdesao"
            "                  from cntContrato C join tbgPessoa P on P.idPessoa = C.idPessoa"
            "                  left join tbgPessoaFisica F on F.idPessoa = P.idPessoa"
            "                 where :cpf in (P.cdCPF, F.cdCPF)) X order by dt limit 1"), QStringLiteral("cd"),
            {{QStringLiteral("cpf"), cpf}}, QVariant(), m_conn);
        // A "no" comes back as a failure with an empty message: the user has just answered and
        // needs no second notice. The caller must therefore look at whether there is a failure,
        // not at whether it has a text.
        if (!contrato.isNull()
            && !confirma(QStringLiteral("O dependente já se encontra no contrato ") + contrato.toString()
                         + QStringLiteral("\nDeseja adicionar o dependente mesmo assim?")))
            return falhaMembro(QString(), false, QStringLiteral("edtCPFDepende"));
    }
    // The quota has two parts, included and additional. With 4 included and 2 additional, a sale
    // with 3 dependants listed takes another with no age test, one with 4 or 5 takes an additional
    // one under the rules below, and one with 6 is full. A plan that grants neither allows no
    // dependants.
    const int total = v.qtDependentes + v.qtDependentesAdicionais;
    if (total <= 0)
        return falhaMembro(QStringLiteral("Atenção! O plano Selecionado Não Permite Dependentes"), true);
    if (v.qtDependentesListados >= total)
        return falhaMembro(QStringLiteral("Atenção! Limite máximo de dependentes atingido!"), true);
    // There is still an included place, so the age rules for additional dependants do not matter.
    if (v.qtDependentesListados < v.qtDependentes)
        return std::nullopt;
    const QDate hoje = m_sessao.DataServidor(m_conn).date();
    const bool acima75 = IdadeEm(d.dtNascimento, hoje) > 75;
    // For these two sale types, when the plan is in the configured list, an additional dependant
    // above 75 is accepted as long as fewer than two are already in the sale. Otherwise the
    // stricter rule at the end applies.
    if ((v.idTipoVenda == 114 || v.idTipoVenda == 122)
        && NaListaConfigurada(QStringLiteral("PlanoAdicionalIdade"), v.idServicoUnico)) {
        // The count of dependants above 75 rests on their birth dates, and one without a date
        // would not be counted. The included dependants must therefore have theirs filled in
        // before the limit can be judged.
        const int semData = db::Volte(QStringLiteral(
            "select count(*) as n from comDependenteVenda where idVenda = :v and not flExcluido and not flAdicional"
            " and dtNascimento is null"), QStringLiteral("n"), {{QStringLiteral("v"), v.idVenda}}, 0, m_conn).toInt();
        if (semData > 0)
            return falhaMembro(QStringLiteral("Você terá que informar as datas de nascimento de todos os dependentes para poder "
                                        "adicionar um dependente adicional"), true);
        // The count covers included and additional dependants alike. With one above 75 in the sale
        // a second still enters; with two, the next is refused, while a dependant of 75 or less
        // passes in any case.
        if (acima75 && v.qtDependentesAcima75 >= 2)
            return falhaMembro(QStringLiteral("O Pré-Contrato já possui 2 ou mais dependentes acima de 75 Anos!\n"
                                        "Não será permitido adicionar dependente adicional acima de 75!"), true);
        return std::nullopt;
    }
    // Outside that exception no additional dependant may be above 75. The age is in completed
    // years, so someone of 75 passes until the 76th birthday.
    if (acima75)
        return falhaMembro(QStringLiteral("ATENÇÃO! O dependente adicional não pode ser maior de 75 anos!"), false,
                     QStringLiteral("medtNascDepende"));
    return std::nullopt;
}

namespace {
// The arguments common to inserting and altering a dependant; each caller puts its own keys in
// front. CPF and phone are stored as digits alone, so searches by CPF need not deal with
// punctuation. cdTelefones and dtCarencia are sent as NULL in both cases: a dependant's waiting
// dates are kept per service in the adhesions.
QList<db::ArgProc> argsDependente(const DadosDependente &d)
{
    return {{QStringLiteral("nmDependente"), d.nmDependente.trimmed()},
            {QStringLiteral("cdRG"), textoMembro(d.cdRG)},
            {QStringLiteral("cdCPF"), textoMembro(util::RetornaNumeros(d.cdCPF))},
            {QStringLiteral("dtNascimento"), dataMembro(d.dtNascimento)},
            {QStringLiteral("idParentesco"), chaveMembro(d.idParentesco)},
            {QStringLiteral("cdTelefones"), QVariant()},
            {QStringLiteral("cdFoneSMS"), textoMembro(util::RetornaNumeros(d.cdFoneSMS))},
            {QStringLiteral("flMasculino"), d.idGenero == 1},
            {QStringLiteral("flSegurado"), d.flSegurado},
            {QStringLiteral("dtCarencia"), QVariant()},
            {QStringLiteral("idGenero"), d.idGenero > 0 ? QVariant(d.idGenero) : QVariant(1)},
            {QStringLiteral("idDependenteVendaSuperior"), chaveMembro(d.idDependenteVendaSuperior)},
            {QStringLiteral("dsEmail"), textoMembro(d.dsEmail)}};
}
} // namespace

// Saves a new dependant and enrols them in the sale's services that are not billed individually.
// Validation is repeated here and a failure is thrown with its message, so a caller that skipped
// Valida is still held to the quota. Returns the new idDependenteVenda.
int TDependentesVenda::Insere(int idVenda, const DadosDependente &d, const FlagsCarencia &f, bool *adicional)
{
    const VendaMembros v = LeVendaMembros(idVenda, m_conn);
    if (const auto erro = Valida(v, d, true))
        throw db::DbError(erro->mensagem);
    const QList<AdesaoPadrao> adesoes = TCarencia(m_conn).ListaPadrao(idVenda, v.idTipoContrato, d.dtNascimento, v.dtVenda, f);
    // Decided from the count before the insertion: with 4 included places, the dependant added
    // when 3 are listed is an included one, and the one added when 4 are listed is additional. It
    // is the reverse of the test by which Valida passes over the age rules, so both must change
    // together.
    const bool ehAdicional = v.qtDependentesListados >= v.qtDependentes;
    db::Transaction t(*m_conn);
    QList<db::ArgProc> args{{QStringLiteral("idDependenteVenda"), QVariant(), db::ParamDir::Out},
                            {QStringLiteral("idVenda"), idVenda},
                            {QStringLiteral("flAdicional"), ehAdicional},
                            {QStringLiteral("flZeraCarencia"), f.flZeraCarencia}};
    args += argsDependente(d);
    const QString erro = QStringLiteral("Erro Ao Salvar");
    const int id = procMembro(m_conn, QStringLiteral("SPIcomDependenteVenda"), args, erro).value(QStringLiteral("idDependenteVenda")).toInt();
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("INCLUSÃO DEPENDENTE: ") + d.nmDependente.trimmed(), v.cdContrato, 8);
    // One adhesion per service, written after the dependant because each needs the new id. The
    // services and dates were worked out beforehand, outside the transaction.
    for (const AdesaoPadrao &a : adesoes)
        procMembro(m_conn, QStringLiteral("SPIcomAdesoesServicoCliente"),
             {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idVenda"), idVenda},
              {QStringLiteral("idDependenteVenda"), id}, {QStringLiteral("idServicoVenda"), a.idServicoVenda},
              {QStringLiteral("dtAdesao"), dataMembro(a.dtAdesao)}, {QStringLiteral("dtCarencia"), dataMembro(a.dtCarencia)}},
             erro);
    t.commit();
    // Optional output, filled after the commit, so it is not touched when the insertion is
    // refused.
    if (adicional)
        *adicional = ehAdicional;
    return id;
}

// Changes the dependant's own data, after the basic checks alone. It does not rebuild the
// adhesions: waiting dates worked out from the earlier birth date are not recalculated by this
// method.
void TDependentesVenda::Altera(int idDependenteVenda, const DadosDependente &d)
{
    const int idVenda = db::Volte(QStringLiteral("select idVenda from comDependenteVenda where idDependenteVenda = :d"),
                                  QStringLiteral("idVenda"), {{QStringLiteral("d"), idDependenteVenda}}, 0, m_conn).toInt();
    const VendaMembros v = LeVendaMembros(idVenda, m_conn);
    if (const auto erro = Valida(v, d, false))
        throw db::DbError(erro->mensagem);
    db::Transaction t(*m_conn);
    QList<db::ArgProc> args{{QStringLiteral("idDependenteVenda"), idDependenteVenda}};
    args += argsDependente(d);
    procMembro(m_conn, QStringLiteral("SPUcomDependenteVenda"), args, QStringLiteral("Erro Ao Alterar"));
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("ALTERAÇÃO DEPENDENTE: ") + d.nmDependente.trimmed(), v.cdContrato, 8);
    t.commit();
}

void TDependentesVenda::Exclui(int idDependenteVenda)
{
    db::Transaction t(*m_conn);
    // Read before the exclusion, because the history line needs the name and the sale. The
    // procedure marks the dependant as excluded, and the quota counts in LeVendaMembros pass over
    // dependants so marked.
    auto q = db::NovaQuery(QStringLiteral("select idVenda, nmDependente from comDependenteVenda where idDependenteVenda = :d"),
                           m_conn, {{QStringLiteral("d"), idDependenteVenda}});
    procMembro(m_conn, QStringLiteral("SPDcomDependenteVenda_flExcluido"),
         {{QStringLiteral("idDependenteVenda"), idDependenteVenda}, {QStringLiteral("idUsuarioCorrecao"), m_sessao.idUsuario}},
         QStringLiteral("Erro ao excluir o dependente"));
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("EXCLUSÃO DEPENDENTE: ") + q->fieldByName(QStringLiteral("nmDependente")).asString(),
                                             LeVendaMembros(q->fieldByName(QStringLiteral("idVenda")).asInteger(), m_conn).cdContrato,
                                             historico::Edicao);
    t.commit();
}

// Gives a dependant an individual plan from a service already in the sale. The requirements mirror
// those of the holder in TServicosVenda::Valida, but a failure is thrown instead of returned. They
// are tested on the dependant's stored data, so corrections must be saved before this is called.
void TDependentesVenda::AdicionaPlano(int idDependenteVenda, int idServicoVenda)
{
    // The join asks for the service and the dependant to belong to the same sale; a pair from
    // different sales gives no row and is refused like an unknown one.
    auto q = db::NovaQuery(QStringLiteral(
        "select D.idVenda, D.cdCPF, D.cdRG, D.dtNascimento, D.dsEmail, D.cdFoneSMS, SV.idServico, SV.dtAdesao, SV.dtCarencia,"
        "       coalesce(S.flSeguro, false) as flSeguro, coalesce(S.flAcessoTeleMedicina, false) as flTele"
        "  from comDependenteVenda D join comServicoVenda SV on SV.idVenda = D.idVenda and SV.idServicoVenda = :s"
        "  join cntServico S on S.idServico = SV.idServico where D.idDependenteVenda = :d"),
        m_conn, {{QStringLiteral("d"), idDependenteVenda}, {QStringLiteral("s"), idServicoVenda}});
    if (q->eof())
        throw db::DbError(QStringLiteral("Selecione o Plano Individual que deseja Incluir"));
    const int idVenda = q->fieldByName(QStringLiteral("idVenda")).asInteger();
    // Once an invoice exists, individual plans are neither added nor removed; RemovePlano makes
    // the same test.
    if (LeVendaMembros(idVenda, m_conn).temFatura)
        throw db::DbError(QStringLiteral("Existe Fatura Gerada, Não é permitido Excluir"));
    const bool seguro = q->fieldByName(QStringLiteral("flSeguro")).asBoolean();
    const bool tele = q->fieldByName(QStringLiteral("flTele")).asBoolean();
    const QDate nasc = q->fieldByName(QStringLiteral("dtNascimento")).asDate();
    if (seguro || tele) {
        if (!util::ValidaCPF(q->fieldByName(QStringLiteral("cdCPF")).asString()))
            throw db::DbError(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"));
        if (!nasc.isValid())
            throw db::DbError(QStringLiteral("ATENÇÃO! A data de Nascimento é inválida!"));
    }
    // As for the holder, insurance asks for RG and 18 years, and the contact is asked for
    // telemedicine without insurance.
    if (seguro) {
        if (q->fieldByName(QStringLiteral("cdRG")).asString().trimmed().isEmpty())
            throw db::DbError(QStringLiteral("ATENÇÃO! O RG é obrigatório!"));
        if (IdadeEm(nasc, m_sessao.DataServidor(m_conn).date()) < 18)
            throw db::DbError(QStringLiteral("ATENÇÃO! A Idade Não pode Ser Menor que 18 Anos!"));
    } else if (tele && !emailMembroValido(q->fieldByName(QStringLiteral("dsEmail")).asString())
               && util::RetornaNumeros(q->fieldByName(QStringLiteral("cdFoneSMS")).asString()).size() < 11) {
        throw db::DbError(QStringLiteral("ATENÇÃO! Informe um telefone Contato ou um Email!"));
    }
    const int idServico = q->fieldByName(QStringLiteral("idServico")).asInteger();
    const QString erro = QStringLiteral("Erro ao Incluir");
    db::Transaction t(*m_conn);
    procMembro(m_conn, QStringLiteral("SPIcomServicoCliente"),
         {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idServico"), idServico},
          {QStringLiteral("idVenda"), idVenda}, {QStringLiteral("idDependenteVenda"), idDependenteVenda}}, erro);
    // Adhesion and waiting dates are copied from the service row as they stand, NULL included,
    // rather than worked out from the dependant's birth date as AdicionaAdesao does.
    procMembro(m_conn, QStringLiteral("SPIcomAdesoesServicoCliente"),
         {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idVenda"), idVenda},
          {QStringLiteral("idDependenteVenda"), idDependenteVenda}, {QStringLiteral("idServicoVenda"), idServicoVenda},
          {QStringLiteral("dtAdesao"), q->value(QStringLiteral("dtAdesao"))},
          {QStringLiteral("dtCarencia"), q->value(QStringLiteral("dtCarencia"))}}, erro);
    if (seguro) {
        // With flTitular false, idChave is the dependant's id. Passing the sale's id here would
        // address the wrong record.
        procMembro(m_conn, QStringLiteral("SPUcomVenda_Assegurado"),
             {{QStringLiteral("idChave"), idDependenteVenda}, {QStringLiteral("flAssegurado"), true},
              {QStringLiteral("flTitular"), false}}, erro);
        procMembro(m_conn, QStringLiteral("SPIcomVendaSegurado"),
             {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idVenda"), idVenda},
              {QStringLiteral("idServico"), idServico}, {QStringLiteral("idDependenteVenda"), idDependenteVenda}}, erro);
    }
    t.commit();
}

// Removes one individual plan by the key of its record, refusing when the sale already has an
// invoice. The record is read first, since the sale, the person and whether it was insurance can't
// be asked for after the deletion.
void TDependentesVenda::RemovePlano(int idRegistro)
{
    auto q = db::NovaQuery(QStringLiteral(
        "select SC.idVenda, SC.idDependenteVenda, coalesce(S.flSeguro, false) as flSeguro"
        "  from comServicoCliente SC join cntServico S on S.idServico = SC.idServico where SC.idServicoCliente = :r"),
        m_conn, {{QStringLiteral("r"), idRegistro}});
    if (q->eof())
        throw db::DbError(QStringLiteral("Selecione o Plano Individual que deseja remover"));
    if (LeVendaMembros(q->fieldByName(QStringLiteral("idVenda")).asInteger(), m_conn).temFatura)
        throw db::DbError(QStringLiteral("Existe Fatura Gerada, Não é permitido Excluir"));
    const QString erro = QStringLiteral("Erro ao remover");
    db::Transaction t(*m_conn);
    procMembro(m_conn, QStringLiteral("SPDcomServicoCliente"), {{QStringLiteral("idRegistro"), idRegistro}}, erro);
    // A record without a dependant is the holder's. The mark is then left alone, because flTitular
    // false would need a dependant's id; RemoveTitularIndividual is the method that clears the
    // holder's.
    if (q->fieldByName(QStringLiteral("flSeguro")).asBoolean() && !q->fieldByName(QStringLiteral("idDependenteVenda")).isNull())
        procMembro(m_conn, QStringLiteral("SPUcomVenda_Assegurado"),
             {{QStringLiteral("idChave"), q->fieldByName(QStringLiteral("idDependenteVenda")).asInteger()},
              {QStringLiteral("flAssegurado"), false}, {QStringLiteral("flTitular"), false}}, erro);
    t.commit();
}

// Enrols one existing dependant in one service of the sale, for instance a service added after the
// dependant. The adhesion date comes from the service row, while the waiting date is counted from
// the sale date with the flags the caller passes in.
void TDependentesVenda::AdicionaAdesao(int idDependenteVenda, int idServicoVenda, const FlagsCarencia &f)
{
    auto q = db::NovaQuery(QStringLiteral(
        "select D.idVenda, D.dtNascimento, SV.idServico, SV.dtAdesao from comDependenteVenda D"
        "  join comServicoVenda SV on SV.idVenda = D.idVenda and SV.idServicoVenda = :s where D.idDependenteVenda = :d"),
        m_conn, {{QStringLiteral("d"), idDependenteVenda}, {QStringLiteral("s"), idServicoVenda}});
    if (q->eof())
        throw db::DbError(QStringLiteral("Selecione o Plano que deseja Incluir a Adesão"));
    const int idVenda = q->fieldByName(QStringLiteral("idVenda")).asInteger();
    const VendaMembros v = LeVendaMembros(idVenda, m_conn);
    const QDate carencia = TCarencia(m_conn).Membro(v.idTipoContrato, q->fieldByName(QStringLiteral("idServico")).asInteger(),
                                                    q->fieldByName(QStringLiteral("dtNascimento")).asDate(), v.dtVenda, f);
    db::Transaction t(*m_conn);
    procMembro(m_conn, QStringLiteral("SPIcomAdesoesServicoCliente"),
               {{QStringLiteral("idRegistro"), QVariant(), db::ParamDir::Out}, {QStringLiteral("idVenda"), idVenda},
                {QStringLiteral("idDependenteVenda"), idDependenteVenda}, {QStringLiteral("idServicoVenda"), idServicoVenda},
                {QStringLiteral("dtAdesao"), q->value(QStringLiteral("dtAdesao"))}, {QStringLiteral("dtCarencia"), dataMembro(carencia)}},
               QStringLiteral("Erro ao Incluir"));
    t.commit();
}

void TDependentesVenda::RemoveAdesao(int idRegistro)
{
    db::Transaction t(*m_conn);
    procMembro(m_conn, QStringLiteral("SPDcomAdesoesServicoCliente"), {{QStringLiteral("idRegistro"), idRegistro}},
               QStringLiteral("Erro ao remover"));
    t.commit();
}

// ---------------------------------------------------------------- beneficiaries and insured persons
TCoberturaVenda::TCoberturaVenda(const TSessaoUsuario &sessao, db::Connection *c) : m_sessao(sessao), m_conn(&conexaoMembros(c)) {}

namespace {
// The arguments common to inserting and altering a beneficiary. A beneficiary of the holder has
// idDependenteVenda 0, which goes in as NULL; Exclui relies on this when it takes the customer's
// name for the insured person.
QList<db::ArgProc> argsBeneficiario(int idVenda, const Beneficiario &b)
{
    return {{QStringLiteral("idVenda"), idVenda},
            {QStringLiteral("idCobertura"), chaveMembro(b.idCobertura)},
            {QStringLiteral("nmDependenteCobertura"), b.nmDependenteCobertura.trimmed()},
            {QStringLiteral("idParentescoCobertura"), chaveMembro(b.idParentescoCobertura)},
            {QStringLiteral("cdRGCobertura"), b.cdRGCobertura},
            {QStringLiteral("cdCPFCobertura"), textoMembro(util::RetornaNumeros(b.cdCPFCobertura))},
            {QStringLiteral("cdTelefonesCobertura"), b.cdTelefonesCobertura},
            {QStringLiteral("dtNascimentoCobertura"), dataMembro(b.dtNascimentoCobertura)},
            {QStringLiteral("vlPorcentagem"), b.vlPorcentagem},
            {QStringLiteral("idDependenteVenda"), chaveMembro(b.idDependenteVenda)},
            {QStringLiteral("idServicoSeguro"), chaveMembro(b.idServicoSeguro)}};
}
} // namespace

// Saves a beneficiary and returns its key. nomeSegurado and nmCobertura serve the history line
// alone; what links the beneficiary to the insured person and the coverage are the ids inside b.
int TCoberturaVenda::Insere(int idVenda, const Beneficiario &b, const QString &nomeSegurado, const QString &nmCobertura)
{
    db::Transaction t(*m_conn);
    QList<db::ArgProc> args{{QStringLiteral("idDependenteVendaCobertura"), QVariant(), db::ParamDir::Out},
                            {QStringLiteral("idUsuarioCorrecao"), m_sessao.idUsuario}};
    args += argsBeneficiario(idVenda, b);
    const int id = procMembro(m_conn, QStringLiteral("SPIcomDependenteCobertura2"), args, QStringLiteral("Erro ao Incluir o Dependente!"))
                       .value(QStringLiteral("idDependenteVendaCobertura")).toInt();
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("INCLUSÃO BENEFICIÁRIO: ") + b.nmDependenteCobertura.trimmed()
                                                 + QStringLiteral(" SEGURADO: ") + nomeSegurado
                                                 + QStringLiteral(" COBERTURA: ") + nmCobertura,
                                             LeVendaMembros(idVenda, m_conn).cdContrato, historico::Edicao);
    t.commit();
    return id;
}

void TCoberturaVenda::Altera(int idDependenteVendaCobertura, int idVenda, const Beneficiario &b)
{
    db::Transaction t(*m_conn);
    QList<db::ArgProc> args{{QStringLiteral("idDependenteVendaCobertura"), idDependenteVendaCobertura}};
    // The whole record is sent, not just what changed, so b must come filled in: a field left
    // empty replaces the stored value.
    args += argsBeneficiario(idVenda, b);
    procMembro(m_conn, QStringLiteral("SPUcomDependenteCobertura"), args, QStringLiteral("Erro ao Alterar o Dependente!"));
    t.commit();
}

void TCoberturaVenda::Exclui(int idDependenteVendaCobertura)
{
    db::Transaction t(*m_conn);
    // The names for the history line are gathered before the exclusion. When the beneficiary is
    // tied to no dependant, the left join gives no name and the customer's is used, since the
    // insured person is then the holder.
    auto q = db::NovaQuery(QStringLiteral(
        "select C.idVenda, C.nmDependenteCobertura, coalesce(D.nmDependente, V.nmCliente) as nmSegurado, CO.nmCobertura"
        "  from comDependenteCobertura C join comVenda V on V.idVenda = C.idVenda"
        "  left join comDependenteVenda D on D.idDependenteVenda = C.idDependenteVenda"
        "  left join cntCobertura CO on CO.idCobertura = C.idCobertura where C.idDependenteVendaCobertura = :c"),
        m_conn, {{QStringLiteral("c"), idDependenteVendaCobertura}});
    procMembro(m_conn, QStringLiteral("SPDcomDependenteCobertura_flExcluido"),
         {{QStringLiteral("idDependenteVendaCobertura"), idDependenteVendaCobertura},
          {QStringLiteral("idUsuarioCorrecao"), m_sessao.idUsuario}}, QStringLiteral("Erro ao excluir o beneficiário"));
    TVenda(m_sessao, m_conn).InsertHistorico(
        QStringLiteral("EXCLUSÃO BENEFICIÁRIO: ") + q->fieldByName(QStringLiteral("nmDependenteCobertura")).asString()
            + QStringLiteral(" SEGURADO: ") + q->fieldByName(QStringLiteral("nmSegurado")).asString()
            + QStringLiteral(" COBERTURA: ") + q->fieldByName(QStringLiteral("nmCobertura")).asString(),
        LeVendaMembros(q->fieldByName(QStringLiteral("idVenda")).asInteger(), m_conn).cdContrato, historico::Edicao);
    t.commit();
}

// Takes the insured mark from the holder or a dependant. idChave changes meaning with titular: the
// sale's id when true, the dependant's when false.
void TCoberturaVenda::RemoveAssegurado(int idVenda, int idChave, bool titular)
{
    // Someone with an individual service in this sale can't be removed here; that plan has to be
    // taken away first, by RemoveTitularIndividual or RemovePlano. The case expression looks for
    // the holder's records by their NULL dependant, as an equality test would not find NULL.
    const int individuais = db::Volte(QStringLiteral(
        "select count(*) as n from comServicoCliente where idVenda = :v and "
        "(case when :t then idDependenteVenda is null else idDependenteVenda = :c end)"), QStringLiteral("n"),
        {{QStringLiteral("v"), idVenda}, {QStringLiteral("t"), titular}, {QStringLiteral("c"), idChave}}, 0, m_conn).toInt();
    if (individuais > 0)
        throw db::DbError(QStringLiteral("Segurado Definido por ter um Plano Individual com Seguro!"));
    db::Transaction t(*m_conn);
    // Both queries name their parameter :c, so the same binding serves the customer's and the
    // dependant's name.
    const QString nome = db::Volte(titular ? QStringLiteral("select nmCliente as n from comVenda where idVenda = :c")
                                           : QStringLiteral("select nmDependente as n from comDependenteVenda where idDependenteVenda = :c"),
                                   QStringLiteral("n"), {{QStringLiteral("c"), idChave}}, QString(), m_conn).toString();
    procMembro(m_conn, QStringLiteral("SPUcomVenda_Assegurado"),
         {{QStringLiteral("idChave"), idChave}, {QStringLiteral("flAssegurado"), false}, {QStringLiteral("flTitular"), titular}},
         QStringLiteral("Erro ao remover"));
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("EXCLUSÃO SEGURADO: ") + nome, LeVendaMembros(idVenda, m_conn).cdContrato,
                                             historico::Edicao);
    t.commit();
}

// Returns the reason why no further insured person can be added, or an empty string when one can.
// The caller supplies how many are listed, and the database function how many the sale allows:
// with 2 allowed, 1 listed passes and 2 are refused. An allowance of 0 has its own message, as it
// means the sale has no such insurance at all.
QString TCoberturaVenda::RecusaNovoAssegurado(int idVenda, int listados) const
{
    if (LeVendaMembros(idVenda, m_conn).atendida)
        return QStringLiteral("Esta Solicitação já foi Atendida pelo CPD!");
    const int permitidos = db::Volte(QStringLiteral("select fn_RetornaQtdSeguradoPorVenda(:v) as n"), QStringLiteral("n"),
                                     {{QStringLiteral("v"), idVenda}}, 0, m_conn).toInt();
    if (permitidos <= 0)
        return QStringLiteral("Esta Venda Não possui serviço único com Seguro!");
    if (listados >= permitidos)
        return QStringLiteral("A Qt. Permitida de Segurados pra Venda já foi Atingida!");
    return QString();
}

// Writes the history line and nothing else; marking the person as insured is not done here, so the
// caller has to see to it separately.
void TCoberturaVenda::RegistraNovoAssegurado(int idVenda, const QString &nome)
{
    db::Transaction t(*m_conn);
    TVenda(m_sessao, m_conn).InsertHistorico(QStringLiteral("INCLUSÃO SEGURADO: ") + nome.trimmed(),
                                             LeVendaMembros(idVenda, m_conn).cdContrato, historico::Edicao);
    t.commit();
}

} // namespace venda
