#pragma once
#include <QMap>
#include <QString>
#include <QVector>

// One address found by the postal-code service.
struct TEndereco {
    QString Logradouro;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString Complemento;
    QString CEP;            // as received, with its hyphen
};

// Client of the postal-code service (XML answers). The host is the setting "EnderecoServicoCEP" of the
// program's section of "Config.ini".
class TConsultaCEP {
public:
    enum class Status { Ok, NaoEncontrado, Falha };
    struct Resultado {
        Status status = Status::Ok;
        QString mensagem;       // the text to show when not Ok
        bool ok() const { return status == Status::Ok; }
    };
    static const QString MsgNaoEncontrado;

    static QString URLBase();

    // Address search for one word of a street name in a city. New addresses go into IT under the key
    // street + neighbourhood + town in lower case; the first CEP seen for a key wins.
    static Resultado BuscaCEP(const QString &Logradouro, const QString &Cidade, const QString &UF,
                              QMap<QString, TEndereco> &IT);
    // Lookup of one CEP ("99999-999"); Ok with the address, NaoEncontrado when the service does not know it.
    static Resultado GetCEPXML(const QString &CEP, TEndereco &Endereco);

    // Every word of the street name after the first (its kind, such as "Rua"), searched in turn; the
    // addresses sorted by street, neighbourhood and town. Failures are gathered in Erros.
    static QVector<TEndereco> BuscaEnderecos(const QString &nmLogradouro, const QString &nmCidade, const QString &sgEstado,
                                             QStringList &Erros);
};
