#include "core/LoginProcedure.h"
#include "core/Geral.h"
#include "core/Senha.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QRegularExpression>
#include <memory>
#include <stdexcept>

namespace {
const QString kLoginInvalido = QStringLiteral("Login ou senha inválido!");

std::unique_ptr<db::Query> consulta(const QString &sql, const QVariantMap &params = {})
{
    auto q = std::make_unique<db::Query>();
    q->setSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q->bind(it.key(), it.value());
    q->open();
    return q;
}

void executaSQL(const QString &sql, const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.execSQL();
}
} // namespace

LoginProcedure::LoginProcedure(TGeral &ctx) : m_ctx(ctx)
{
    alteraSenha = [this](QString &nova) { return m_ctx.AlteraSenha(nova); };
}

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
    m_ctx.Logado = false;
    if (login.isEmpty() || senha.isEmpty())
        return false;
    try {
        return checa(login, senha, idFilial);
    } catch (const std::exception &e) {
        m_ctx.MSG_OK(QStringLiteral("ACONTECEU UM ERRO INESPERADO. Mensagem de erro:\r\r") + QString::fromUtf8(e.what()),
                     true);
        return false;
    }
}

std::unique_ptr<db::Query> LoginProcedure::leUsuario(const QString &login)
{
    return consulta(QStringLiteral(
        " select P.idPessoa, P.nmPessoa, U.dtInativo, U.dtVencimentoSenha, F.idFilialAdministrativa, U.idFilial,"
        "        U.nmLogin, U.dsSenha, U.flBurlaLimiteHorarioExpediente, U.idDepartamento, F.nmFilial,"
        "        coalesce(formatarCPF(P.cdCPF), '') as cdCPF, FL.idFuncionario, FL.idCargo, FL.idCargoNivel,"
        "        FL.flExigeHorarioExpediente, FL.idHorarioDeTrabalho, CP.vlBoolean as flExigeFuncionario"
        " from segUsuario U"
        " join vwPessoa P on P.idPessoa = U.idPessoa"
        " join tbgFilial F on F.idFilial = U.idFilial"
        " left join dbFolha.vwUltimaCarreiraFuncionario FL on FL.idUsuario = U.idPessoa"
        " left join cntParametro CP on CP.idParametro = 8915"
        " where lower(U.nmLogin) = lower(:login)"),
                    {{QStringLiteral("login"), login}});
}

void LoginProcedure::gravaTentativa(int idPessoa)
{
    executaSQL(QStringLiteral("update segUsuario set dtTentativaLogin = :agora where idPessoa = :id"),
            {{QStringLiteral("agora"), m_agora}, {QStringLiteral("id"), idPessoa}});
}

// Holidays that ended (today or before) reactivate the user and close the holiday period.
bool LoginProcedure::reativaAposFerias(const QString &login, int idPessoa)
{
    auto q = consulta(QStringLiteral(
        " select idFerias, dtFimFerias, idPessoa from vwUsuarioDesativadoFerias"
        " where not coalesce(flInativo, false) and lower(nmLogin) = lower(:login) and idPessoa = :id"
        " order by idFerias desc limit 1"),
                      {{QStringLiteral("login"), login}, {QStringLiteral("id"), idPessoa}});
    if (q->isEmpty() || q->fieldByName(QStringLiteral("dtFimFerias")).isNull())
        return false;
    if (m_agora.date() < q->fieldByName(QStringLiteral("dtFimFerias")).asDate())
        return false;
    db::Transaction t(*db::mainConnection());
    executaSQL(QStringLiteral("update segUsuario set dtInativo = null where idPessoa = :id"),
            {{QStringLiteral("id"), idPessoa}});
    executaSQL(QStringLiteral("update dbFolha.folFerias set flInativo = true where idFerias = :f"),
            {{QStringLiteral("f"), q->fieldByName(QStringLiteral("idFerias")).asInteger()}});
    t.commit();
    return true;
}

bool LoginProcedure::checa(const QString &login, const QString &senha, int idFilial)
{
    m_agora = m_ctx.DataServidor();
    m_ctx.nmLogin = login;
    m_ctx.dsSenha = senha;
    QString digest = GeraMD5(senha);

    if (m_ctx.Volte(QStringLiteral("select count(*) as n from segUsuario"), QStringLiteral("n"), 0).toInt() == 0) {
        m_ctx.MSG_OK(QStringLiteral("AINDA NÃO EXISTEM USUÁRIOS CADASTRADOS NO SISTEMA!\r\rO programa será encerrado."));
        m_ctx.EncerrarPrograma = true;
        return false;
    }

    auto u = leUsuario(login);
    if (u->isEmpty()) {
        m_ctx.MSG_OK(kLoginInvalido, true);
        return false;
    }
    const int idPessoa = u->fieldByName(QStringLiteral("idPessoa")).asInteger();

    // Nothing is written to the user's row before the password is accepted; an account without a
    // password waits for an administrator to set one.
    const db::Field dsSenha = u->fieldByName(QStringLiteral("dsSenha"));
    if (dsSenha.isNull() || dsSenha.asString().compare(digest, Qt::CaseInsensitive) != 0) {
        m_ctx.MSG_OK(kLoginInvalido, true);
        return false;
    }

    bool releitura = false;
    if (idFilial > 0 && idFilial != u->fieldByName(QStringLiteral("idFilial")).asInteger()) {
        const bool visivel = m_ctx.Volte(QStringLiteral(
            " select count(*) as n from segVisibilidadeFilial VF join tbgFilial F on F.idFilial = VF.idFilial"
            " where VF.idUsuario = :id and VF.idFilial = :f and not coalesce(F.flDesativado, false)"),
                                         QStringLiteral("n"),
                                         {{QStringLiteral("id"), idPessoa}, {QStringLiteral("f"), idFilial}}, 0)
                                 .toInt() > 0;
        db::StoredProc sp(QStringLiteral("SPUsegUsuario_idFilial"));
        sp.addParam(QStringLiteral("idPessoa"), db::ParamDir::In, idPessoa);
        sp.addParam(QStringLiteral("idFilial"), db::ParamDir::In, idFilial);
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        if (visivel)
            sp.execProcRetornoBruto();   // a refusal is answered below with the login's own message
        if (!visivel || sp.falhou()) {
            m_ctx.MSG_OK(QStringLiteral("Selecione uma filial."), true);
            return false;
        }
        releitura = true;
    }
    if (reativaAposFerias(login, idPessoa))
        releitura = true;
    if (releitura)
        u = leUsuario(login);

    const db::Field dtInativo = u->fieldByName(QStringLiteral("dtInativo"));
    if (!dtInativo.isNull() && dtInativo.asDateTime() <= m_agora) {
        gravaTentativa(idPessoa);
        m_ctx.MSG_OK(QStringLiteral("USUÁRIO '") + login.toUpper() + QStringLiteral("' DESATIVADO A PARTIR DO DIA ") +
                         dtInativo.asDateTime().toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral("\r\rSem premissão para acessar o programa."),
                     true);
        return false;
    }

    executaSQL(QStringLiteral("update segUsuario set dtUltimoAcesso = :agora where idPessoa = :id"),
            {{QStringLiteral("agora"), m_agora}, {QStringLiteral("id"), idPessoa}});
    m_ctx.idUsuario = idPessoa;
    m_ctx.RegistraConexao();

    const db::Field venc = u->fieldByName(QStringLiteral("dtVencimentoSenha"));
    if (!venc.isNull() && venc.asDateTime() <= m_agora) {
        m_ctx.MSG_OK(QStringLiteral("ATENÇÃO! SUA SENHA EXPIROU!\r\rPara poder acessar o programa é OBRIGATÓRIO alterar "
                                    "a senha.\r\rEsta é apenas uma medida de segurança."));
        QString nova;
        if (!alteraSenha || !alteraSenha(nova)) {
            m_ctx.MSG_OK(QStringLiteral("Como a senha não foi alterada, o acesso ao sistema não será permitido."), true);
            return false;
        }
        m_ctx.dsSenha = nova;
        digest = GeraMD5(nova);
    }

    if (u->fieldByName(QStringLiteral("flExigeFuncionario")).asBoolean() &&
        u->fieldByName(QStringLiteral("idFuncionario")).isNull()) {
        m_ctx.MSG_OK(QStringLiteral("ATENÇÃO!\r\rUSUÁRIO SEM VÍNCULO NO DORVIK.\r\rEntre em contato com o Gestor."));
        return false;
    }
    const bool isento = u->fieldByName(QStringLiteral("flBurlaLimiteHorarioExpediente")).asBoolean();
    if (!isento && u->fieldByName(QStringLiteral("flExigeHorarioExpediente")).asBoolean() &&
        u->fieldByName(QStringLiteral("idHorarioDeTrabalho")).isNull()) {
        m_ctx.MSG_OK(QStringLiteral("ATENÇÃO!\r\rUSUÁRIO SEM HORÁRIO DE EXPEDIENTE DEFINIDO.\r\rEntre em contato com o Gestor."));
        return false;
    }

    m_ctx.Nome = u->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
    m_ctx.idUsuario = idPessoa;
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

    calculaExpediente();
    return true;
}

void LoginProcedure::calculaExpediente()
{
    auto h = consulta(QStringLiteral(
        " select H.* from tbgHorarioDeTrabalho H"
        " join dbFolha.folFuncionario F on F.idHorarioDeTrabalho = H.idHorarioDeTrabalho"
        " where F.idFuncionario = :f"),
                      {{QStringLiteral("f"), m_ctx.idFuncionarioLogado}});
    m_ctx.dtServidor = m_ctx.DataServidor();
    const QDate hoje = m_ctx.dtServidor.date();
    m_ctx.DataHoraInicioExpediente = QDateTime(hoje, QTime(0, 0, 0));
    m_ctx.DataHoraFimExpediente = QDateTime(hoje, QTime(23, 59, 59));
    m_ctx.DiaComRegraDefinida = false;
    m_ctx.FuncionarioTemHorario = !h->isEmpty() && !m_ctx.flBurlaLimiteHorarioExpediente;
    if (!m_ctx.FuncionarioTemHorario)
        return;
    static const char *const dias[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
    const QString dia = QString::fromLatin1(dias[hoje.dayOfWeek() % 7]);   // Sunday first
    const QTime ini = horaDoTexto(h->fieldByName(QStringLiteral("dsHoraIni") + dia).asString(), QTime(0, 0));
    const QTime fim = horaDoTexto(h->fieldByName(QStringLiteral("dsHoraFim") + dia).asString(), QTime(23, 59));
    if (h->fieldByName(QStringLiteral("fl") + dia).asBoolean()) {
        m_ctx.DataHoraInicioExpediente = QDateTime(hoje, ini);
        m_ctx.DataHoraFimExpediente = QDateTime(hoje, fim);
        m_ctx.DiaComRegraDefinida = true;
    }
}
