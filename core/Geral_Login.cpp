#include "core/Conexoes.h"
#include "core/DM.h"
#include "core/Geral.h"
#include "core/LoginProcedure.h"
#include "core/frmAlteraSenha.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"

bool TGeral::ConectaBD(QString &Erro)
{
    Erro.clear();
    try {
        DM->ADOConnection1.close();
        // Credentials come from the chosen connection's section (or libpq's environment and password file).
        db::ConnectionParams p = Conexao && Ini ? ParametrosDaConexao(*Ini, Conexao->NomeDaConexao) : db::ConnectionParams();
        const db::ConnectionParams alvo = db::ConnectionParams::fromServer(Servidor, DataBase);
        p.host = alvo.host;
        p.port = alvo.port;
        p.database = alvo.database;
        p.applicationName = nmSistema;
        AcompanhaSessao(DM->ADOConnection1);
        AbreConexaoDoPrograma(DM->ADOConnection1, p,
                              QStringLiteral("Conexao.") + (Conexao ? Conexao->NomeDaConexao : QStringLiteral("Principal")));
        // Reopened by the login window ("Fazer Login"): the logged user's session follows the new
        // connection until another login succeeds; one the server no longer knows is forgotten.
        if (!TokenSessao.isEmpty()) {
            if (RetomaSessao())
                RegistraConexao();
            else
                TokenSessao.clear();
        }
        return DM->ADOConnection1.isOpen();
    } catch (const std::exception &e) {
        Erro = QString::fromUtf8(e.what());
        return false;
    }
}

bool TGeral::Fazer_Login(const QString &Login, const QString &Senha, int idFilial)
{
    LoginProcedure p(*this);
    if (!p.executa(Login, Senha, idFilial))
        return false;
    if (DM)
        DM->AqueceSessao();
    return true;
}

bool TGeral::AlteraSenha(QString &SenhaRetorno)
{
    SenhaRetorno.clear();
    TfrmAlteraSenha frm;
    frm.AlteracaoObrigatoria = true;
    if (frm.exec() != QDialog::Accepted)
        return false;
    SenhaRetorno = frm.EdtSenhaNova->text();
    return true;
}

bool TGeral::RetomaSessao(db::Connection *Conexao)
{
    if (TokenSessao.isEmpty())
        return false;
    db::StoredProc sp(QStringLiteral("spRetomaSessao"), Conexao);
    sp.addParam(QStringLiteral("dsToken"), db::ParamDir::In, TokenSessao);
    sp.addParam(QStringLiteral("idUsuario"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProcRetornoBruto();   // a session that cannot be resumed is an answer here, not an error
    return !sp.falhou() && sp.param(QStringLiteral("idUsuario")).toInt() == idUsuario;
}

void TGeral::RetomaSessaoNaConexao(db::Connection &Conexao)
{
    if (TokenSessao.isEmpty())
        return;
    if (RetomaSessao(&Conexao)) {
        RegistraConexao(&Conexao);
        return;
    }
    // The server no longer knows the session: nothing more runs in this user's name.
    TokenSessao.clear();
    Logado = false;
    Permissoes.clear();
    Negacoes.clear();
    const QString msg = QStringLiteral("Sua sessão foi encerrada. Faça o login novamente.");
    MSG_OK(msg, true);
    throw db::DbError(msg);
}

void TGeral::AcompanhaSessao(db::Connection &Conexao)
{
    Conexao.setAoReconectar([this](db::Connection &c) { RetomaSessaoNaConexao(c); });
}

void TGeral::EncerraSessaoNoServidor(const QString &token)
{
    db::StoredProc sp(QStringLiteral("spEncerraSessao"));
    sp.addParam(QStringLiteral("dsToken"), db::ParamDir::In, token);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    sp.execProc();
}

void TGeral::EncerraSessao()
{
    if (TokenSessao.isEmpty())
        return;
    try {
        EncerraSessaoNoServidor(TokenSessao);
    } catch (const std::exception &) {
        // Unreachable now: with its token forgotten the session can no longer be resumed.
    }
    TokenSessao.clear();
}
