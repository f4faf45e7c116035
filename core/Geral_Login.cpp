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
    return p.executa(Login, Senha, idFilial);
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
