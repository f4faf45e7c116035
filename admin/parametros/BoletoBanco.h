#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "admin/parametros/ParametrosGerais.h"

// The boleto data of one bank (Bradesco, Itaú, BB, Santander) on the general parameters screen:
// plain parameters named "BOLETO ADM " + bank word + " - " + suffix.
class BoletoBanco {
public:
    enum Banco { Bradesco, Itau, BB, Santander };

    struct Config {
        QString palavra;            // "BRADESCO", "ITAU", "BB", "SANTANDER"
        QString controle;           // control-name suffix: "", "Itau", "BB", "Santander"
        bool temConvenio = false;
        QString mascaraCNPJ, mascaraAgencia, mascaraConta, mascaraCarteira;
        QVector<ItemCodigo> especies;
    };
    static const Config &config(Banco b);
    static QString NomeParametro(Banco b, const QString &sufixo);
    // Abbreviation of a kind item: its text up to two characters before the first "-".
    static QString Abreviatura(const QString &item);
    // Rows a save writes.
    static int LinhasGravadas(Banco b) { return config(b).temConvenio ? 18 : 17; }

    struct Dados {
        QString localPagamento, cedente, enderecoCedente;
        int cdEmpresa = 0;
        QString cnpj, convenio, agencia, conta, carteira;
        int idxEspecie = -1;               // -1: no kind selected
        QString aceite = QStringLiteral("N");
        QStringList instrucoes;            // six
    };
    explicit BoletoBanco(Banco b) : m_banco(b) {}
    Dados Le();
    // Returns the message to show (nothing written) or an empty text; the save is one transaction.
    QString Grava(const Dados &d);

private:
    Banco m_banco;
    ParametroStore m_store;
};
