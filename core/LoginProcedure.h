#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class TGeral;
namespace db { class Query; }

// The login: the main connection is reopened as the user's own database role with the typed password
// (the server checks it; a user with only the old digest is upgraded once), the server records the
// access (spLogin); then the checks of the account's state run here, in order, and the user's context is
// filled. Every refusal shows its message through the context's message boxes and returns false; a
// refused login leaves the context and the main connection as they were.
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
    std::unique_ptr<db::Query> leUsuario(int idPessoa);
    void calculaExpediente();

    TGeral &m_ctx;
};
