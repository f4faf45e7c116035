#pragma once
#include <QMap>
#include <QString>
#include <QVector>

class TIniFile;

// One address found by the postal-code service.
struct TEndereco {
    QString Logradouro;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString Complemento;
    QString CEP;            // as received, with its hyphen
};

// Client of the postal-code service (XML answers) at the address URLBase gives: the setting
// "EnderecoServicoCEP" of the program's section of "Config.ini".
class TConsultaCEP {
public:
    enum class Status { Ok, NaoEncontrado, Falha };
    struct Resultado {
        Status status = Status::Ok;
        QString mensagem;       // the text to show when not Ok
        bool ok() const { return status == Status::Ok; }
    };
    static const QString MsgNaoEncontrado;

    // The service's address from the program's settings (config may be null), ending in "/".
    static QString URLBase(const TIniFile *config, const QString &secaoPrograma);

    // Address search for one word of a street name in a city. New addresses go into IT under the key
    // street + neighbourhood + town in lower case; the first CEP seen for a key wins.
    static Resultado BuscaCEP(const QString &urlBase, const QString &Logradouro, const QString &Cidade,
                              const QString &UF, QMap<QString, TEndereco> &IT);
    // Lookup of one CEP ("99999-999"); Ok with the address, NaoEncontrado when the service does not know it.
    static Resultado GetCEPXML(const QString &urlBase, const QString &CEP, TEndereco &Endereco);

    // Every word of the street name after the first (its kind, such as "Rua"), searched in turn; the
    // addresses sorted by street, neighbourhood and town. Failures are gathered in Erros.
    static QVector<TEndereco> BuscaEnderecos(const QString &urlBase, const QString &nmLogradouro, const QString &nmCidade,
                                             const QString &sgEstado, QStringList &Erros);
};
