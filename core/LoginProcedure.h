#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

class TGeral;
namespace db { class Query; }

// The account checks of a login, in order, and the filling of the user's context.
// Every refusal shows its message through the context's message boxes and returns false.
class LoginProcedure {
public:
    explicit LoginProcedure(TGeral &ctx);

    // The mandatory change of an expired password; the new password in the argument when changed.
    std::function<bool(QString &)> alteraSenha;

    bool executa(const QString &login, const QString &senha, int idFilial = 0);

    // A "hh:nn" text of a schedule; a text without digits gives the default; an invalid one throws.
    static QTime horaDoTexto(const QString &texto, const QTime &padrao);

private:
    bool checa(const QString &login, const QString &senha, int idFilial);
    std::unique_ptr<db::Query> leUsuario(const QString &login);
    bool reativaAposFerias(const QString &login, int idPessoa);
    void gravaTentativa(int idPessoa);
    void calculaExpediente();

    TGeral &m_ctx;
    QDateTime m_agora;
};
