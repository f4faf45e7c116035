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
        // A logged user's connection is given up: the session record is closed first.
        if (Logado && DM->ADOConnection1.isOpen())
            EncerraSessao();
        DM->ADOConnection1.close();
        // Credentials come from the chosen connection's section (or libpq's environment and password file):
        // the pre-login role, which only runs what the login window needs before the password.
        db::ConnectionParams p = Conexao && Ini ? ParametrosDaConexao(*Ini, Conexao->NomeDaConexao) : db::ConnectionParams();
        const db::ConnectionParams alvo = db::ConnectionParams::fromServer(Servidor, DataBase);
        p.host = alvo.host;
        p.port = alvo.port;
        p.database = alvo.database;
        p.applicationName = nmSistema;
        AbreConexaoDoPrograma(DM->ADOConnection1, p,
                              QStringLiteral("Conexao.") + (Conexao ? Conexao->NomeDaConexao : QStringLiteral("Principal")));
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
    // A connection reopened after a loss is recorded again for the session monitor.
    if (db::Connection *c = db::mainConnection())
        c->setAoReconectar([this](db::Connection &nova) { RegistraConexao(&nova); });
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

void TGeral::DefineSenhaEmUso(const QString &Senha)
{
    dsSenha = Senha;
    // The main connection is the user's own: a reconnect after a loss needs the new password.
    if (db::Connection *c = db::mainConnection()) {
        db::ConnectionParams p = c->params();
        p.password = Senha;
        c->setParams(p);
    }
}

void TGeral::EncerraSessao()
{
    if (!Logado)
        return;
    try {
        db::StoredProc sp(QStringLiteral("spEncerraSessao"));
        sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
        sp.execProcRetornoBruto();
    } catch (const std::exception &) {
        // Unreachable now: the record stays open, the connection is gone all the same.
    }
}
