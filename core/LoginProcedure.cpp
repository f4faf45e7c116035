/*
 * Logs a user in by proving the password on a trial connection, then switching the main connection
 * to that user's role. After the switch the access is recorded, the account's state is checked and
 * the context is filled, ending with the working hours of the day. A ConexaoAnterior object spans
 * these steps: until it is told that the login was accepted, leaving checa() by a return or an
 * exception puts back the earlier connection and user fields. Refusals by the server's procedures
 * show their reason and return false, while unexpected exceptions are reported by executa().
 */
#include "core/LoginProcedure.h"
#include "core/Geral.h"
#include "core/PapeisBanco.h"
#include "core/Senha.h"
#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QRegularExpression>
#include <memory>
#include <stdexcept>

namespace {
const QString kLoginInvalido = QStringLiteral("Login ou senha inválido!");

// The main connection as it was before the login: given back (reopened as the user or role it had) unless
// the login goes through, with the context's user fields.
class ConexaoAnterior {
public:
    // Copies the parameters, the open state and the user fields now, before any of them is
    // overwritten.
    ConexaoAnterior(TGeral &ctx, db::Connection &c)
        : m_ctx(ctx), m_c(c), m_params(c.params()), m_aberta(c.isOpen()), m_nmLogin(ctx.nmLogin), m_dsSenha(ctx.dsSenha),
          m_idUsuario(ctx.idUsuario), m_logado(ctx.Logado)
    {
    }
    ~ConexaoAnterior()
    {
        // Nothing to undo when the login was accepted or when the main connection was never
        // switched, as with a wrong password.
        if (m_aceita || !m_trocada)
            return;
        // The new user's session has to be closed while their connection is still the current one.
        // A failure here is swallowed so that the restoring below still takes place, and because
        // an exception leaving a destructor would end the program.
        try {
            db::StoredProc sp(QStringLiteral("spEncerraSessao"), &m_c);
            sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
            sp.execProcRetornoBruto();
        } catch (const std::exception &) {
        }
        m_ctx.nmLogin = m_nmLogin;
        m_ctx.dsSenha = m_dsSenha;
        m_ctx.idUsuario = m_idUsuario;
        m_ctx.Logado = m_logado;
        m_c.close();
        m_c.setParams(m_params);
        // Reopened only if it was open before. If that fails, the connection stays closed but
        // already holds the earlier parameters.
        try {
            if (m_aberta)
                m_c.open();
        } catch (const std::exception &) {
        }
    }
    const db::ConnectionParams &params() const { return m_params; }
    // The main connection becomes the user's; the session of the user logged in before is closed first.
    void troca(const db::ConnectionParams &p)
    {
        // Needs the earlier user's connection, so it comes before close().
        if (m_logado && m_c.isOpen())
            m_ctx.EncerraSessao();
        // Set before the connection is touched: if open() throws, the destructor still restores
        // everything.
        m_trocada = true;
        m_c.close();
        m_c.setParams(p);
        m_c.open();
    }
    void aceita() { m_aceita = true; }

private:
    TGeral &m_ctx;
    db::Connection &m_c;
    db::ConnectionParams m_params;
    bool m_aberta;
    QString m_nmLogin, m_dsSenha;
    int m_idUsuario;
    bool m_logado;
    bool m_trocada = false;
    bool m_aceita = false;
};

// Runs the procedure; a refusal shows the server's reason and answers false.
bool executaOuAvisa(TGeral &ctx, db::StoredProc &sp)
{
    // Only a refusal by the procedure is handled here; other exceptions go up to executa().
    try {
        sp.execProc();
        return true;
    } catch (const db::ProcedimentoRecusado &e) {
        ctx.MSG_OK(e.message(), true);
        return false;
    }
}

// Asks the server for the typed login's role; false with the server's reason shown.
bool papelDoLogin(TGeral &ctx, const QString &login, QString &papel)
{
    db::StoredProc sp(QStringLiteral("spPreparaLogin"));
    sp.addParam(QStringLiteral("nmLogin"), db::ParamDir::In, login);
    sp.addParam(QStringLiteral("nmEstacao"), db::ParamDir::In, ctx.GetNomeComputador());
    sp.addParam(QStringLiteral("nmPapel"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    if (!executaOuAvisa(ctx, sp))
        return false;
    papel = sp.param(QStringLiteral("nmPapel")).toString();
    // No role for this login gives the same message as a wrong password.
    if (papel.isEmpty()) {
        ctx.MSG_OK(kLoginInvalido, true);
        return false;
    }
    return true;
}

// The server refused the password: a user who still has the old digest has it checked once and the role
// gets the password (true: connect again); otherwise the failure is recorded and its reason shown.
bool falhaDeSenha(TGeral &ctx, const QString &login, const QString &senha)
{
    // Two values derived from the typed password go along: the old digest to compare and a new
    // verifier for the role. flReconecta tells checa() whether a second attempt is worthwhile.
    db::StoredProc sp(QStringLiteral("spFalhaLogin"));
    sp.addParam(QStringLiteral("nmLogin"), db::ParamDir::In, login);
    sp.addParam(QStringLiteral("dsSenha"), db::ParamDir::In, GeraMD5(senha));
    sp.addParam(QStringLiteral("dsVerificador"), db::ParamDir::In, papeis::NovoVerificador(senha));
    sp.addParam(QStringLiteral("nmEstacao"), db::ParamDir::In, ctx.GetNomeComputador());
    sp.addParam(QStringLiteral("flReconecta"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    if (!executaOuAvisa(ctx, sp))
        return false;
    return sp.param(QStringLiteral("flReconecta")).toBool();
}
} // namespace

LoginProcedure::LoginProcedure(TGeral &ctx) : m_ctx(ctx)
{
    // The default goes through the context's own password window; a caller may assign another
    // function before executa().
    alteraSenha = [this](QString &nova) { return m_ctx.AlteraSenha(nova); };
}

// Spaces around the time are ignored. "8:30" gives 08:30, "" or ":" gives the default, and "25:00"
// has digits but fits neither format, so it throws.
QTime LoginProcedure::horaDoTexto(const QString &texto, const QTime &padrao)
{
    static const QRegularExpression digito(QStringLiteral("\\d"));
    if (!texto.contains(digito))
        return padrao;
    const QString t = texto.trimmed();
    QTime h = QTime::fromString(t, QStringLiteral("h:mm"));
    if (!h.isValid())
        h = QTime::fromString(t, QStringLiteral("hh:mm"));
    if (!h.isValid())
        throw std::runtime_error(QStringLiteral("'%1' não é uma hora válida").arg(texto).toStdString());
    return h;
}

bool LoginProcedure::executa(const QString &login, const QString &senha, int idFilial)
{
    // An empty login or password is refused without a message.
    if (login.isEmpty() || senha.isEmpty())
        return false;
    try {
        // By the time the handler below shows its message, the locals of checa() are gone, so the
        // earlier connection has already been put back where possible.
        return checa(login, senha, idFilial);
    } catch (const std::exception &e) {
        m_ctx.MSG_OK(QStringLiteral("ACONTECEU UM ERRO INESPERADO. Mensagem de erro:\r\r") + QString::fromUtf8(e.what()),
                     true);
        return false;
    }
}

// The joins to person and branch are inner: a user lacking either yields no row, which checa()
// treats as an invalid login. Employee data and parameter 8915 come by left joins, so their
// columns may be null.
std::unique_ptr<db::Query> LoginProcedure::leUsuario(int idPessoa)
{
    return db::NovaQuery(QStringLiteral(
        " select P.idPessoa, P.nmPessoa, U.dtVencimentoSenha, F.idFilialAdministrativa, U.idFilial, U.nmLogin,"
        "        U.flBurlaLimiteHorarioExpediente, U.idDepartamento, F.nmFilial,"
        "        coalesce(formatarCPF(P.cdCPF), '') as cdCPF, FL.idFuncionario, FL.idCargo, FL.idCargoNivel,"
        "        FL.flExigeHorarioExpediente, FL.idHorarioDeTrabalho, CP.vlBoolean as flExigeFuncionario"
        " from segUsuario U"
        " join vwPessoa P on P.idPessoa = U.idPessoa"
        " join tbgFilial F on F.idFilial = U.idFilial"
        " left join dbFolha.vwUltimaCarreiraFuncionario FL on FL.idUsuario = U.idPessoa"
        " left join cntParametro CP on CP.idParametro = 8915"
        " where U.idPessoa = :id"),
                    nullptr, {{QStringLiteral("id"), idPessoa}});
}

bool LoginProcedure::checa(const QString &login, const QString &senha, int idFilial)
{
    // Server time, read before the connection is switched; the password's expiry is compared with
    // it.
    const QDateTime agora = m_ctx.DataServidor();

    // With no users registered a login is impossible, so the program is also told to close.
    if (!m_ctx.Volte(QStringLiteral("select fnExistemUsuarios() as n"), QStringLiteral("n"), false).toBool()) {
        m_ctx.MSG_OK(QStringLiteral("AINDA NÃO EXISTEM USUÁRIOS CADASTRADOS NO SISTEMA!\r\rO programa será encerrado."));
        m_ctx.EncerrarPrograma = true;
        return false;
    }

    // The user connects as their own database role with the typed password; the server checks it. The
    // main connection stays as it was until that connection is open.
    QString papel;
    if (!papelDoLogin(m_ctx, login, papel))
        return false;
    db::Connection &principal = *db::mainConnection();
    ConexaoAnterior anterior(m_ctx, principal);
    // Starts from the main connection's parameters, so server, port and database stay the same and
    // only user and password change.
    db::ConnectionParams doUsuario = anterior.params();
    doUsuario.user = papel;
    doUsuario.password = senha;
    // Two attempts at most. If the first is refused for its password and falhaDeSenha() returns
    // true, the second tries the same password again; a second refusal ends the login. Errors of
    // another kind end it at once with their own message.
    for (int tentativa = 0;; ++tentativa) {
        try {
            // Lives only inside this block, so a wrong password never disturbs the main
            // connection.
            db::Connection prova(QStringLiteral("login"));
            prova.setParams(doUsuario);
            prova.open();
            break;
        } catch (const db::DbError &e) {
            if (!e.senhaRecusada() || tentativa > 0) {
                m_ctx.MSG_OK(e.senhaRecusada() ? kLoginInvalido : e.message(), true);
                return false;
            }
            if (!falhaDeSenha(m_ctx, login, senha))
                return false;
        }
    }
    // From here until aceita(), each refusal or exception makes the destructor of `anterior` undo
    // the switch.
    anterior.troca(doUsuario);

    // Records the access and the session; the branch chosen at the window becomes the user's current one.
    db::StoredProc sp(QStringLiteral("spLogin"));
    sp.addParam(QStringLiteral("nmEstacao"), db::ParamDir::In, m_ctx.GetNomeComputador());
    // Without a chosen branch the parameter is a typed null, not 0.
    sp.addParam(QStringLiteral("idFilial"), db::ParamDir::In, idFilial > 0 ? QVariant(idFilial) : QVariant(QMetaType(QMetaType::Int)));
    sp.addParam(QStringLiteral("idUsuario"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    if (!executaOuAvisa(m_ctx, sp))
        return false;
    const int idPessoa = sp.param(QStringLiteral("idUsuario")).toInt();

    // These fields are already the new user's during the checks below; `anterior` puts the old
    // values back if one of them refuses.
    m_ctx.nmLogin = login;
    m_ctx.dsSenha = senha;
    m_ctx.idUsuario = idPessoa;
    m_ctx.RegistraConexao();

    auto u = leUsuario(idPessoa);
    if (u->isEmpty()) {
        m_ctx.MSG_OK(kLoginInvalido, true);
        return false;
    }

    const db::Field venc = u->fieldByName(QStringLiteral("dtVencimentoSenha"));
    // A null date means that the password does not expire. An expiry equal to the current time
    // already counts as expired.
    if (!venc.isNull() && venc.asDateTime() <= agora) {
        m_ctx.MSG_OK(QStringLiteral("ATENÇÃO! SUA SENHA EXPIROU!\r\rPara poder acessar o programa é OBRIGATÓRIO alterar "
                                    "a senha.\r\rEsta é apenas uma medida de segurança."));
        QString nova;
        // An unassigned function counts as a password not changed.
        if (!alteraSenha || !alteraSenha(nova)) {
            m_ctx.MSG_OK(QStringLiteral("Como a senha não foi alterada, o acesso ao sistema não será permitido."), true);
            return false;
        }
        // Updates the context and the main connection's parameters together; otherwise a later
        // reconnect would use the expired password.
        m_ctx.DefineSenhaEmUso(nova);
    }

    // idFuncionario is null when the left join found no employee record for the user.
    if (u->fieldByName(QStringLiteral("flExigeFuncionario")).asBoolean() &&
        u->fieldByName(QStringLiteral("idFuncionario")).isNull()) {
        m_ctx.MSG_OK(QStringLiteral("ATENÇÃO!\r\rUSUÁRIO SEM VÍNCULO NO DORVIK.\r\rEntre em contato com o Gestor."));
        return false;
    }
    // Exempt users skip the schedule test here, and calculaExpediente() later treats them as
    // having no working hours.
    const bool isento = u->fieldByName(QStringLiteral("flBurlaLimiteHorarioExpediente")).asBoolean();
    if (!isento && u->fieldByName(QStringLiteral("flExigeHorarioExpediente")).asBoolean() &&
        u->fieldByName(QStringLiteral("idHorarioDeTrabalho")).isNull()) {
        m_ctx.MSG_OK(QStringLiteral("ATENÇÃO!\r\rUSUÁRIO SEM HORÁRIO DE EXPEDIENTE DEFINIDO.\r\rEntre em contato com o Gestor."));
        return false;
    }

    // Must follow the last refusal: after this call the earlier connection and user are no longer
    // restored.
    anterior.aceita();
    m_ctx.Nome = u->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    // Both branch fields start with the same value, read after spLogin has made the chosen branch
    // the current one.
    m_ctx.idLocal = m_ctx.idFilialUsuario = u->fieldByName(QStringLiteral("idFilial")).asInteger();
    m_ctx.idFilialAdministrativaUsuario = u->fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger();
    m_ctx.nmFilial = u->fieldByName(QStringLiteral("nmFilial")).asString().trimmed();
    m_ctx.CPF = u->fieldByName(QStringLiteral("cdCPF")).asString().trimmed();
    m_ctx.idDepartamento = u->fieldByName(QStringLiteral("idDepartamento")).asInteger();
    m_ctx.idFuncionarioLogado = u->fieldByName(QStringLiteral("idFuncionario")).asInteger();
    m_ctx.idCargoFuncionario = u->fieldByName(QStringLiteral("idCargo")).asInteger();
    m_ctx.idCargoNivelFuncionario = u->fieldByName(QStringLiteral("idCargoNivel")).asInteger();
    m_ctx.flBurlaLimiteHorarioExpediente = isento;
    m_ctx.Logado = true;

    // Uses idFuncionarioLogado and flBurlaLimiteHorarioExpediente, so it comes after both are
    // filled.
    calculaExpediente();
    return true;
}

void LoginProcedure::calculaExpediente()
{
    auto h = db::NovaQuery(QStringLiteral(
        " select H.* from tbgHorarioDeTrabalho H"
        " join dbFolha.folFuncionario F on F.idHorarioDeTrabalho = H.idHorarioDeTrabalho"
        " where F.idFuncionario = :f"),
                      nullptr, {{QStringLiteral("f"), m_ctx.idFuncionarioLogado}});
    m_ctx.dtServidor = m_ctx.DataServidor();
    const QDate hoje = m_ctx.dtServidor.date();
    // Whole-day limits are set first, so an early return or a day without a rule does not leave
    // hours from an earlier login.
    m_ctx.DataHoraInicioExpediente = QDateTime(hoje, QTime(0, 0, 0));
    m_ctx.DataHoraFimExpediente = QDateTime(hoje, QTime(23, 59, 59));
    m_ctx.DiaComRegraDefinida = false;
    m_ctx.FuncionarioTemHorario = !h->isEmpty() && !m_ctx.flBurlaLimiteHorarioExpediente;
    if (!m_ctx.FuncionarioTemHorario)
        return;
    static const char *const dias[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, and 7 % 7 = 0 picks "Domingo". On a
    // Wednesday, 3 picks "Quarta" and the columns read are dsHoraIniQuarta, dsHoraFimQuarta and
    // flQuarta.
    const QString dia = QString::fromLatin1(dias[hoje.dayOfWeek() % 7]);   // Sunday first
    const QTime ini = horaDoTexto(h->fieldByName(QStringLiteral("dsHoraIni") + dia).asString(), QTime(0, 0));
    const QTime fim = horaDoTexto(h->fieldByName(QStringLiteral("dsHoraFim") + dia).asString(), QTime(23, 59));
    // With the day's flag off, DiaComRegraDefinida stays false, and TGuardaExpediente::Executa()
    // then closes the program for a user with a schedule.
    if (h->fieldByName(QStringLiteral("fl") + dia).asBoolean()) {
        m_ctx.DataHoraInicioExpediente = QDateTime(hoje, ini);
        m_ctx.DataHoraFimExpediente = QDateTime(hoje, fim);
        m_ctx.DiaComRegraDefinida = true;
    }
}
