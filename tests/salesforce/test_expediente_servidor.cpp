// The server's rules of the working-hours and employee writers, and the reports' queries, without a window.
#include "tests/salesforce/FixtureExpediente.h"
#include "tests/support/MessageRecorder.h"

#include "core/AcaoDetalhe.h"
#include "core/GuardaExpediente.h"
#include "core/db/Query.h"
#include "registries/filiais/SelecaoFiliais.h"
#include "salesforce/expediente/Expediente.h"
#include "salesforce/expediente/RelatoriosExpediente.h"

using testsupport::FixtureExpediente;

namespace {

// The insert of a schedule with the given days and fourteen times (Monday to Sunday, start and end).
QString gravaHorario(const QString &descricao, const QList<bool> &dias, const QStringList &horas, int id = 0)
{
    QList<db::ArgProc> a;
    if (id > 0)
        a << db::ArgProc{QStringLiteral("idHorarioDeTrabalho"), id};
    else
        a << db::ArgProc{QStringLiteral("idHorarioDeTrabalho"), QVariant(), db::ParamDir::Out};
    a << db::ArgProc{QStringLiteral("dsHorarioDeTrabalho"), descricao} << db::ArgProc{QStringLiteral("flAtivo"), true};
    for (int d = 0; d < 7; ++d)
        a << db::ArgProc{QStringLiteral("fl") + expediente::ColunaDoDia(d), dias.value(d)};
    for (int d = 0; d < 7; ++d)
        a << db::ArgProc{QStringLiteral("dsHoraIni") + expediente::ColunaDoDia(d), horas.value(2 * d)}
          << db::ArgProc{QStringLiteral("dsHoraFim") + expediente::ColunaDoDia(d), horas.value(2 * d + 1)};
    a << db::ArgProc{QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out};
    try {
        TAcao::Proc(id > 0 ? QStringLiteral("SPUtbgHorarioDeTrabalho") : QStringLiteral("SPItbgHorarioDeTrabalho"), a);
    } catch (const db::ProcedimentoRecusado &e) {
        return e.mensagemServidor();
    }
    return QString();
}

} // namespace

class Expediente : public FixtureExpediente {};

// A schedule's checks on the server, whoever calls: blank times are stored "00:00" on insert and update,
// an end before the start of a working day and a time that is no time are refused; unchecked days keep
// their times.
TEST_F(Expediente, HorarioNoServidor)
{
    const QList<bool> uteis{true, true, true, true, true, false, false};
    QStringList horas;
    for (int d = 0; d < 5; ++d)
        horas << QStringLiteral("08:00") << QStringLiteral("18:00");
    horas << QStringLiteral(":") << QStringLiteral("") << QStringLiteral(" : ") << QString();
    EXPECT_EQ(gravaHorario(QStringLiteral("NOVO"), uteis, horas), QString());
    const int id = conta(QStringLiteral("select idHorarioDeTrabalho from tbgHorarioDeTrabalho where dsHorarioDeTrabalho = 'NOVO'"));
    EXPECT_EQ(texto(QStringLiteral("select concat_ws(' ', dsHoraIniSegunda, dsHoraFimSexta, dsHoraIniSabado, dsHoraFimSabado,"
                                   " dsHoraIniDomingo, dsHoraFimDomingo, flSabado) from tbgHorarioDeTrabalho where dsHorarioDeTrabalho = 'NOVO'")).toStdString(),
              "08:00 18:00 00:00 00:00 00:00 00:00 f");

    struct Caso {
        QString ini, fim, mensagem;
    } casos[] = {
        {QStringLiteral("08:00"), QStringLiteral("08:00"), QString()},
        {QStringLiteral("18:00"), QStringLiteral("08:00"), QStringLiteral("O horário Final não pode ser menor que o Inicial. (Segunda)")},
        {QStringLiteral("25:00"), QStringLiteral("18:00"), QStringLiteral("Digite um horário inicial válido. (Segunda)")},
        {QStringLiteral("08:00"), QStringLiteral("8:7x"), QStringLiteral("Digite um horário final válido. (Segunda)")},
    };
    for (const Caso &c : casos) {
        QStringList h = horas;
        h[0] = c.ini;
        h[1] = c.fim;
        EXPECT_EQ(gravaHorario(QStringLiteral("NOVO"), uteis, h, id), c.mensagem) << c.ini.toStdString() << c.fim.toStdString();
    }
    EXPECT_EQ(texto(QStringLiteral("select dsHoraIniSegunda || '-' || dsHoraFimSegunda from tbgHorarioDeTrabalho where idHorarioDeTrabalho = %1").arg(id)),
              QStringLiteral("08:00-08:00"));

    // Monday unchecked with an end before its start: an unchecked day is not compared and keeps its times.
    QStringList h = horas;
    h[0] = QStringLiteral("18:00");
    h[1] = QStringLiteral("08:00");
    EXPECT_EQ(gravaHorario(QStringLiteral("NOVO"), {false, true, true, true, true, false, false}, h, id), QString());
    EXPECT_EQ(texto(QStringLiteral("select flSegunda || ' ' || dsHoraIniSegunda || '-' || dsHoraFimSegunda from tbgHorarioDeTrabalho"
                                   " where idHorarioDeTrabalho = %1").arg(id)),
              QStringLiteral("false 18:00-08:00"));
    EXPECT_EQ(gravaHorario(QStringLiteral("  "), uteis, horas), QStringLiteral("A descrição do horário de expediente é obrigatória."));

    // Job titles: linked once; a schedule given to an employee is not deleted.
    EXPECT_EQ(recusa([&] { expediente::GravaCargosDoHorario(id, {7, 8}, {}); }), QString());
    EXPECT_EQ(recusa([&] { expediente::GravaCargosDoHorario(id, {8}, {}); }), QStringLiteral("Este cargo já está ligado ao horário de expediente."));
    // A refused link takes back the whole action: the first title of it stays unlinked.
    sql(QStringLiteral("delete from tbgHorarioDeTrabalhoCargo where idHorarioDeTrabalho = %1 and idCargo = 7").arg(id));
    EXPECT_FALSE(recusa([&] { expediente::GravaCargosDoHorario(id, {7, 8}, {}); }).isEmpty());
    EXPECT_EQ(conta(QStringLiteral("select count(*) from tbgHorarioDeTrabalhoCargo where idHorarioDeTrabalho = %1").arg(id)), 1);
    sql(QStringLiteral("update dbFolha.folFuncionario set idHorarioDeTrabalho = %1 where idFuncionario = 62").arg(id));
    EXPECT_EQ(recusa([&] {
                  TAcao::Proc(QStringLiteral("SPDtbgHorarioDeTrabalho"),
                              {{QStringLiteral("idHorarioDeTrabalho"), id}, {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
              }),
              QStringLiteral("Este horário está definido para funcionários e não pode ser excluído."));
}

// The 24-hour rule on the server's clock: a schedule defined 23 hours ago is kept, 24 hours ago it changes
// and the moment is stamped; only an active schedule of the employee's job title, or none; an employee of a
// branch the user does not see is refused; 109000208 changes twice in a row.
TEST_F(Expediente, HorarioDoFuncionarioNoServidor)
{
    sql("update dbFolha.folFuncionario set idHorarioDeTrabalho = 901, dtDefinicaoHorarioDeTrabalho = localtimestamp - interval '23 hours'"
        " where idFuncionario = 60");
    EXPECT_EQ(recusa([] { expediente::DefineHorarioDoFuncionario(60, 0); }),
              QStringLiteral("Horário definido a menos de 24h, tente novamente após esse período."));
    EXPECT_EQ(conta("select idHorarioDeTrabalho from dbFolha.folFuncionario where idFuncionario = 60"), 901);

    sql("update dbFolha.folFuncionario set dtDefinicaoHorarioDeTrabalho = localtimestamp - interval '24 hours' where idFuncionario = 60");
    EXPECT_EQ(recusa([] { expediente::DefineHorarioDoFuncionario(60, 0); }), QString());
    EXPECT_TRUE(ownerValue("select idHorarioDeTrabalho from dbFolha.folFuncionario where idFuncionario = 60").isNull());
    EXPECT_EQ(conta("select count(*) from dbFolha.folFuncionario where idFuncionario = 60"
                    " and dtDefinicaoHorarioDeTrabalho > localtimestamp - interval '1 minute'"), 1);

    sql("update dbFolha.folFuncionario set dtDefinicaoHorarioDeTrabalho = null");
    const struct {
        int funcionario, horario;
        const char *mensagem;
    } casos[] = {
        {60, 902, "O horário escolhido não está ativo ou não é do cargo do funcionário."},
        {61, 901, "O horário escolhido não está ativo ou não é do cargo do funcionário."},
        {62, 901, "Operação recusada: o funcionário não trabalha numa filial do usuário."},
        {60, 901, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(recusa([&] { expediente::DefineHorarioDoFuncionario(c.funcionario, c.horario); }), QString::fromUtf8(c.mensagem))
            << c.funcionario << " " << c.horario;

    // The next login reads the new schedule.
    EXPECT_EQ(texto("select H.dsHorarioDeTrabalho from tbgHorarioDeTrabalho H"
                    " join dbFolha.folFuncionario F on F.idHorarioDeTrabalho = H.idHorarioDeTrabalho where F.idFuncionario = 60"),
              QStringLiteral("COMERCIAL"));

    entraNaFilial(9003, QStringLiteral("semlimite"), codigos() << 109000208);
    EXPECT_EQ(recusa([] { expediente::DefineHorarioDoFuncionario(60, 0); }), QString());
    EXPECT_EQ(recusa([] { expediente::DefineHorarioDoFuncionario(60, 901); }), QString());

    entraNaFilial(9004, QStringLiteral("soolimite"), {109000208});
    EXPECT_EQ(recusa([] { expediente::DefineHorarioDoFuncionario(60, 0); }), QStringLiteral("Sem permissão para definir o horário do funcionário!"));
}

// Attendance: nobody attends his own request; only an open request of a visible branch, once; the
// attendant and the moment are the server's. Approvals ending 19:00 and 20:30 move the guard's end to 20:30.
TEST_F(Expediente, AtendimentoDaSolicitacao)
{
    const QDate hoje = Local->DataServidor().date();
    const QString dia = hoje.toString(QStringLiteral("yyyy-MM-dd"));
    const int a = solicitacao(dia + QStringLiteral(" 19:00"));
    const int b = solicitacao(dia + QStringLiteral(" 20:30"));
    const int outraFilial = solicitacao(dia + QStringLiteral(" 21:00"), 1, 2);
    const int propria = ownerValue(QStringLiteral("insert into tbgSolicitacaoHoraExtra (tempoSolicitado, idStatus, idUsuarioSolicita,"
                                                  " idFilialSolicita, dsJustificativa) values (localtimestamp, 1, 9001, 1, 'minha')"
                                                  " returning idSolicitacao")).toInt();
    EXPECT_EQ(recusa([&] { expediente::AtendeSolicitacao(propria, 9001, 3); }),
              QStringLiteral("Não é permitido atender a própria solicitação de tempo extra."));
    EXPECT_EQ(recusa([&] { expediente::AtendeSolicitacao(outraFilial, 9001, 3); }),
              QStringLiteral("Operação recusada: a solicitação é de uma filial fora das filiais do usuário."));
    EXPECT_EQ(recusa([&] { expediente::AtendeSolicitacao(a, 9001, 5); }), QStringLiteral("Situação de atendimento inválida."));
    // The attendant named by the caller does not count: the session's user is recorded.
    EXPECT_EQ(recusa([&] { expediente::AtendeSolicitacao(a, 9002, 3); }), QString());
    EXPECT_EQ(recusa([&] { expediente::AtendeSolicitacao(b, 9001, 3); }), QString());
    EXPECT_EQ(recusa([&] { expediente::AtendeSolicitacao(a, 9001, 2); }), QStringLiteral("Somente Solicitações Aberta podem ser Atendida!"));
    EXPECT_EQ(texto(QStringLiteral("select string_agg(idStatus || ':' || idUsuarioAtendimento || ':' ||"
                                   " (dtAtendimento > localtimestamp - interval '1 minute'), ' ' order by idSolicitacao)"
                                   " from tbgSolicitacaoHoraExtra where idSolicitacao in (%1, %2)").arg(a).arg(b)),
              QStringLiteral("3:9001:true 3:9001:true"));
    EXPECT_EQ(conta(QStringLiteral("select idStatus from tbgSolicitacaoHoraExtra where idSolicitacao = %1").arg(propria)), 1);

    // The requester's guard after 18:00 takes the latest approved end of the day.
    TLocal pedinte;
    pedinte.Logado = true;
    pedinte.idUsuario = 9002;
    pedinte.FuncionarioTemHorario = true;
    pedinte.DiaComRegraDefinida = true;
    pedinte.DataHoraInicioExpediente = QDateTime(hoje, QTime(8, 0));
    pedinte.DataHoraFimExpediente = QDateTime(hoje, QTime(18, 0));
    testsupport::MessageRecorder msgs;
    TGuardaExpediente guarda;
    guarda.Relogio = [hoje] { return QDateTime(hoje, QTime(18, 5)); };
    guarda.Encerrar = [] {};
    guarda.SolicitarTempoExtra = [] {};
    guarda.NovoLogin(pedinte);
    EXPECT_TRUE(guarda.Executa(pedinte));
    EXPECT_EQ(pedinte.DataHoraFimExpediente, QDateTime(hoje, QTime(20, 30)));

    entraNaFilial(9005, QStringLiteral("horarios"), {105016001});
    EXPECT_EQ(recusa([&] { expediente::AtendeSolicitacao(outraFilial, 9001, 3); }),
              QStringLiteral("Sem permissão para atender solicitações de tempo extra!"));
}

// Releases: one per employee; an end before the start refused; a release through today offers the employee
// to the pre-contract picker until the end of its last day, one ended yesterday does not.
TEST_F(Expediente, LiberacaoParaPreContrato)
{
    sql("insert into comTipoVenda (idTipoVenda, nmTipoVenda) values (1, 'PRÉ-CONTRATO') on conflict do nothing;"
        "insert into comTipoVendaCargo (idTipoVenda, idCargo) values (1, 7), (1, 8)");
    const QDate hoje = Local->DataServidor().date();
    EXPECT_EQ(recusa([&] { expediente::LiberaFuncionario(60, hoje.addDays(-30), hoje); }), QString());
    EXPECT_EQ(recusa([&] { expediente::LiberaFuncionario(60, hoje, hoje.addDays(5)); }),
              QStringLiteral("Este Funcionário Já se Encontra na Lista de Liberados!"));
    EXPECT_EQ(recusa([&] { expediente::LiberaFuncionario(61, hoje, hoje.addDays(-1)); }),
              QStringLiteral("A data final não pode ser menor que a inicial!"));
    EXPECT_EQ(recusa([&] { expediente::LiberaFuncionario(62, hoje, hoje); }),
              QStringLiteral("Operação recusada: o funcionário não trabalha numa filial do usuário."));
    EXPECT_EQ(recusa([&] { expediente::LiberaFuncionario(61, hoje.addDays(-30), hoje.addDays(-1)); }), QString());
    EXPECT_EQ(texto("select string_agg(idFuncionario || ' ' || dtInicio::time || ' ' || dtFim::time, ', ' order by idFuncionario)"
                    " from comLiberacaoFuncionarioPreContrato"),
              QStringLiteral("60 00:00:00 00:00:00, 61 00:00:00 00:00:00"));

    db::Query q;
    SelecaoFiliais::AbreFuncionarios(q, 0, QString(), true, 1);
    QStringList oferecidos;
    for (q.first(); !q.eof(); q.next())
        oferecidos << q.fieldByName(QStringLiteral("nmFuncionario")).asString();
    EXPECT_EQ(oferecidos, QStringList{QStringLiteral("ANA VENDEDORA")});

    const int id = conta("select idLiberacao from comLiberacaoFuncionarioPreContrato where idFuncionario = 60");
    EXPECT_EQ(recusa([&] { expediente::RemoveLiberacao(id); }), QString());
    EXPECT_EQ(conta("select count(*) from comLiberacaoFuncionarioPreContrato"), 1);
}

// Contacts: the first save creates the complement row, the next updates it, whichever writer is called; the
// main mobile is required; an employee of another branch is refused.
TEST_F(Expediente, ContatosDoFuncionario)
{
    EXPECT_EQ(recusa([] { expediente::GravaContatos(60, 0, QString(), QString(), QStringLiteral("62991112222")); }), QString());
    EXPECT_EQ(recusa([] { expediente::GravaContatos(60, 0, QStringLiteral("3212-0000"), QStringLiteral("recado"),
                                                    QStringLiteral("(62)99333-4444")); }),
              QString());
    EXPECT_EQ(texto("select count(*) || ' ' || max(cdFoneSMS) || ' ' || max(cdFoneFixo) || ' ' || max(cdFoneCelular)"
                    " from dbFolha.folFuncionarioComplemento where idFuncionario = 60"),
              QStringLiteral("1 62993334444 3212-0000 recado"));
    EXPECT_EQ(recusa([] { expediente::GravaContatos(60, 1, QString(), QString(), QStringLiteral("(__)_____-____")); }),
              QStringLiteral("Informe o Telefone principal"));
    EXPECT_EQ(recusa([] { expediente::GravaContatos(62, 0, QString(), QString(), QStringLiteral("62991112222")); }),
              QStringLiteral("Operação recusada: o funcionário não trabalha numa filial do usuário."));
}

// Banners: a long address is stored whole; description and address are required; the kind is 1 or 2.
TEST_F(Expediente, Banners)
{
    const QString url = QStringLiteral("https://app.example/") + QString(300, QLatin1Char('a'));
    int id = 0;
    EXPECT_EQ(recusa([&] { id = expediente::GravaBanner(0, QStringLiteral("Campanha"), url, 2); }), QString());
    EXPECT_EQ(texto(QStringLiteral("select length(urlBanner) || ' ' || tipoBanner from appBanner where idBanner = %1").arg(id)),
              QStringLiteral("%1 2").arg(url.size()));
    EXPECT_EQ(recusa([&] { expediente::GravaBanner(id, QStringLiteral("Campanha"), QStringLiteral(" "), 1); }),
              QStringLiteral("Informe a descrição e a URl do Banner!"));
    EXPECT_EQ(recusa([&] { expediente::GravaBanner(id, QStringLiteral("Campanha"), url, 3); }), QStringLiteral("Tipo de Banner inválido."));
    EXPECT_EQ(recusa([&] { expediente::ExcluiBanner(id); }), QString());
    EXPECT_EQ(conta("select count(*) from appBanner"), 0);
}

// The reports: an unchecked day prints empty; employees without a schedule come first as "SEM HORÁRIO
// DEFINIDO"; overtime requests by the requested end's date, of visible branches only.
TEST_F(Expediente, RelatoriosDoExpediente)
{
    db::Query q;
    expediente::AbreHorarios(q, {});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("dsHoraIniSegunda")).asString(), QStringLiteral("08:00"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dsHoraIniSabado")).asString(), QString());
    EXPECT_EQ(q.fieldByName(QStringLiteral("nmUsual")).asString(), QStringLiteral("VENDEDOR"));
    expediente::FiltroHorarios todos;
    todos.somenteAtivos = false;
    todos.idCargo = 8;
    expediente::AbreHorarios(q, todos);
    EXPECT_EQ(q.recordCount(), 0);

    sql("update dbFolha.folFuncionario set idHorarioDeTrabalho = 901 where idFuncionario = 60");
    expediente::FiltroHorariosFuncionario f;
    f.idUsuario = 9001;
    expediente::AbreHorariosFuncionario(q, f);
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << q.fieldByName(QStringLiteral("dsHorarioDeTrabalho")).asString() + QLatin1Char('/') +
                      q.fieldByName(QStringLiteral("nmFuncionario")).asString() + QLatin1Char('/') +
                      q.fieldByName(QStringLiteral("dsHoraIniSabado")).asString();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("SEM HORÁRIO DEFINIDO/BRUNO CAIXA/"), QStringLiteral("COMERCIAL/ANA VENDEDORA/")}));

    solicitacao(QStringLiteral("2026-03-31 23:30"));
    solicitacao(QStringLiteral("2026-04-01 00:10"));
    solicitacao(QStringLiteral("2026-03-15 19:00"), 1, 2);
    expediente::FiltroSolicitacoes s;
    s.idUsuario = 9001;
    s.inicio = QDate(2026, 3, 1);
    s.fim = QDate(2026, 3, 31);
    expediente::AbreSolicitacoes(q, s);
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DtSolicitado")).asString() + QLatin1Char(' ') + q.fieldByName(QStringLiteral("hrSolicitado")).asString(),
              QStringLiteral("31/03/2026 23:30"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("hrUsado")).asString(), QStringLiteral("NÃO"));
}
