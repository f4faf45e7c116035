#pragma once
// Outside services: the "not configured" refusal every flow gives before contacting anything, and the
// outside parties' secrets, which live on the server (never in "Config.ini").
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <stdexcept>

class TIniFile;

namespace net {

// A flow whose outside service lacks a setting: thrown before any client is built.
class NaoConfigurado : public std::runtime_error {
public:
    explicit NaoConfigurado(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// "<servico> não está configurado: preencha <chave> em [<secao>] no Config.ini."
// `servico` names the service with its article ("O servidor da CENTERCOB").
QString MensagemNaoConfigurado(const QString &servico, const QString &chave, const QString &secao);
// Throws NaoConfigurado with that message when `valor` is blank.
void ExigeConfiguracao(const QString &valor, const QString &servico, const QString &chave, const QString &secao);

// One setting a service needs: its value, its key, and whether it is a secret kept on the server.
struct ItemDeConfiguracao {
    QString valor;
    const char *chave;
    bool segredo = false;
};
// The message naming the first item without a value (the settings file's or the server's); empty when
// every item has one.
QString PrimeiraFalta(const QString &servico, const QString &secao, std::initializer_list<ItemDeConfiguracao> itens);

// What to show for a failure of an outside service: a missing setting's own message, else `padrao`.
QString TextoDaFalha(const std::exception &e, const QString &padrao);

// A secret of an outside party, one per section and key of the old settings, kept on the server as the
// secret parameter `parametro`.
struct SegredoExterno {
    const char *secao;
    const char *chave;
    const char *parametro;
};
const QList<SegredoExterno> &SegredosExternos();
// The secret's entry; null when the section and key name none.
const SegredoExterno *SegredoExternoDe(const QString &secao, const QString &chave);

// Where the program reads the secrets: after the login, the server (a refusal throws, and Segredo keeps
// it to be shown in place of the "not configured" message); nothing before it.
using FonteDeSegredos = std::function<QString(const QString &secao, const QString &chave)>;
void DefineFonteDeSegredos(FonteDeSegredos fonte);
// The secret's value; empty when none is stored or there is no source yet.
QString Segredo(const QString &secao, const QString &chave);
// "<servico> não está configurado: grave o parâmetro "<parametro>" no cadastro de parâmetros.", or the
// server's refusal when the last reading of the secret was refused.
QString MensagemSegredoAusente(const QString &servico, const QString &secao, const QString &chave);
// The secret's value, or NaoConfigurado with that message when none is stored.
QString ExigeSegredo(const QString &servico, const QString &secao, const QString &chave);

} // namespace net
