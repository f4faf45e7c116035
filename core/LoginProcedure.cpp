#include "core/LoginProcedure.h"
#include "core/Geral.h"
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

// The session the server opened for this login. Unless the login goes through, it is ended and the
// context, with the session of the user logged in before, is given back as it was.
class SessaoNova {
public:
    SessaoNova(TGeral &ctx, const QString &token)
        : m_ctx(ctx), m_token(token), m_nmLogin(ctx.nmLogin), m_dsSenha(ctx.dsSenha), m_idUsuario(ctx.idUsuario),
          m_logado(ctx.Logado)
    {
    }
    ~SessaoNova()
    {
        if (m_aceita)
            return;
        m_ctx.nmLogin = m_nmLogin;
        m_ctx.dsSenha = m_dsSenha;
        m_ctx.idUsuario = m_idUsuario;
        m_ctx.Logado = m_logado;
        try {
            TGeral::EncerraSessaoNoServidor(m_token);
            if (!m_ctx.TokenSessao.isEmpty() && !m_ctx.RetomaSessao())
                m_ctx.TokenSessao.clear();
        } catch (const std::exception &) {
        }
    }
    // The login went through: the new session replaces the one before.
    void aceita()
    {
        m_aceita = true;
        const QString anterior = m_ctx.TokenSessao;
        m_ctx.TokenSessao = m_token;
        if (!anterior.isEmpty() && anterior != m_token)
            TGeral::EncerraSessaoNoServidor(anterior);
    }

private:
    TGeral &m_ctx;
    QString m_token, m_nmLogin, m_dsSenha;
    int m_idUsuario;
    bool m_logado;
    bool m_aceita = false;
};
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
    const QDateTime agora = m_ctx.DataServidor();

    if (m_ctx.Volte(QStringLiteral("select count(*) as n from segUsuario"), QStringLiteral("n"), 0).toInt() == 0) {
        m_ctx.MSG_OK(QStringLiteral("AINDA NÃO EXISTEM USUÁRIOS CADASTRADOS NO SISTEMA!\r\rO programa será encerrado."));
        m_ctx.EncerrarPrograma = true;
        return false;
    }

    // The server compares the digest, records the attempt or the access, reactivates after holidays,
    // refuses a deactivated account, records the chosen branch and binds this session to the user.
    db::StoredProc sp(QStringLiteral("spLogin"));
    sp.addParam(QStringLiteral("nmLogin"), db::ParamDir::In, login);
    sp.addParam(QStringLiteral("dsSenha"), db::ParamDir::In, GeraMD5(senha));
    sp.addParam(QStringLiteral("nmEstacao"), db::ParamDir::In, m_ctx.GetNomeComputador());
    sp.addParam(QStringLiteral("idFilial"), db::ParamDir::In, idFilial > 0 ? QVariant(idFilial) : QVariant(QMetaType(QMetaType::Int)));
    sp.addParam(QStringLiteral("idUsuario"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("dsToken"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    try {
        sp.execProc();
    } catch (const db::ProcedimentoRecusado &e) {
        m_ctx.MSG_OK(e.message(), true);   // the server's reason: wrong password, account deactivated ...
        return false;
    }
    const int idPessoa = sp.param(QStringLiteral("idUsuario")).toInt();
    SessaoNova sessao(m_ctx, sp.param(QStringLiteral("dsToken")).toString());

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
    if (!venc.isNull() && venc.asDateTime() <= agora) {
        m_ctx.MSG_OK(QStringLiteral("ATENÇÃO! SUA SENHA EXPIROU!\r\rPara poder acessar o programa é OBRIGATÓRIO alterar "
                                    "a senha.\r\rEsta é apenas uma medida de segurança."));
        QString nova;
        if (!alteraSenha || !alteraSenha(nova)) {
            m_ctx.MSG_OK(QStringLiteral("Como a senha não foi alterada, o acesso ao sistema não será permitido."), true);
            return false;
        }
        m_ctx.dsSenha = nova;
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

    sessao.aceita();
    m_ctx.Nome = u->fieldByName(QStringLiteral("nmPessoa")).asString().trimmed();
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
    auto h = db::NovaQuery(QStringLiteral(
        " select H.* from tbgHorarioDeTrabalho H"
        " join dbFolha.folFuncionario F on F.idHorarioDeTrabalho = H.idHorarioDeTrabalho"
        " where F.idFuncionario = :f"),
                      nullptr, {{QStringLiteral("f"), m_ctx.idFuncionarioLogado}});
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
