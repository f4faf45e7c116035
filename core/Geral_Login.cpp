#include "core/Conexoes.h"
#include "core/DM.h"
#include "core/Geral.h"
#include "core/LoginProcedure.h"
#include "core/frmAlteraSenha.h"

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
        DM->ADOConnection1.setParams(p);
        DM->ADOConnection1.open();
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
