#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "admin/parametros/Parametros.h"

class TIniFile;

// An item of a selector with the integer code kept beside its text.
struct ItemCodigo {
    int codigo = 0;
    QString texto;
};
int IndiceDoCodigo(const QVector<ItemCodigo> &itens, int codigo);   // -1 when no item has it
int IndiceDoTexto(const QVector<ItemCodigo> &itens, const QString &texto);

// Reads and saves of the general parameters screen: booklet and card texts per company,
// the CAIXA boleto data, fees and terms, the file folders and the branches that launch boletos.
// Every save runs in one transaction: all of it is written or nothing.
class ParametrosGerais {
public:
    static const QVector<ItemCodigo> &EspeciesDocCAIXA();
    static QString EspecieDoc(int nnEspecieDoc);
    static const QVector<ItemCodigo> &Aceites();      // "A", "N"
    static const QVector<ItemCodigo> &Carteiras();    // "RG" 14, "SR" 24
    static const QVector<ItemCodigo> &TiposJuros();
    static const QVector<ItemCodigo> &TiposDesconto();
    static const QVector<ItemCodigo> &Protestos();
    static const QVector<ItemCodigo> &Devolucoes();

    static const QString Secao;            // settings-file section
    static const QString ChaveRemessa;
    static const QString ChaveRetorno;

    // Companies for both selectors: trimmed name + " / " + basic CNPJ as "##.###.###".
    QVector<ItemCodigo> MontaEmpresas();

    // Booklet lines 1 to 6; card slogan then lines 1 to 5.
    QStringList LeMensagensCarne(int idEmpresa);
    void GravaMensagensCarne(int idEmpresa, const QStringList &linhas);
    QStringList LeMensagensCartao(int idEmpresa);
    void GravaMensagensCartao(int idEmpresa, const QStringList &linhas);

    // CAIXA print data; the indexes are of the item lists above, -1 when nothing is selected.
    struct BoletoCaixa {
        QString localPagamento;
        int idxEspecieDoc = -1;
        int idxAceite = -1;
        int idxCarteira = -1;
        QString especie;
        QStringList instrucoes;   // six
    };
    BoletoCaixa MontaBoleto();
    // Returns the message to show (nothing written) or an empty text when saved.
    QString GravaBoleto(const BoletoCaixa &b);

    // Fees and terms: selector indexes (-1 none), days and values.
    struct Taxas {
        int idxJuros = 0, diasJuros = 0;
        double vlJuros = 0;
        int idxDesconto = 0, diasDesconto = 0;
        double vlDesconto = 0;
        int idxProtesto = 0, diasProtesto = 2;
        int idxDevolucao = 0, diasDevolucao = 5;
    };
    Taxas MontaTaxas();
    // On a refusal returns the message and names the control to focus in campo.
    QString GravaTaxas(const Taxas &t, QString *campo = nullptr);

    struct Pastas {
        QString remessa, retorno;
    };
    // The folders of this workstation, kept in the program's "Config.ini" (none when it is null).
    Pastas LePastas(const TIniFile *ini) const;
    QString GravaPastas(TIniFile &ini, const Pastas &p, QString *campo = nullptr) const;
    static QString ComBarraFinal(const QString &pasta);

    // Branches: all of them, with whether each launches boletos automatically.
    struct Filial {
        int idFilial = 0;
        QString nmFilial;
        bool adicionada = false;
    };
    QVector<Filial> MontaFiliais();
    QString IncluiFilial(int idFilial);   // refused when already listed
    void ExcluiFilial(int idFilial);

    ParametroStore store;
};
