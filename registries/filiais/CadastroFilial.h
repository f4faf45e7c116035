#pragma once
#include <QString>
#include <QVariant>

// Values of one branch row as the branch registry saves them (0 = no reference chosen).
struct TFilialDados {
    int idFilial = 0;
    QString nmFilial;
    int idLogradouro = 0;
    QString dsComplemento, nnEndereco;
    int idCoordenador = 0, idRegional = 0;
    bool flDesativada = false;
    QString dsAbreviacao;
    int idEmpresa = 0, idEmpresaContabil = 0;
    QString cdCNPJ;   // digits
    QString cdTelefones;
    int idPessoaJuridica = 0, idCoordenacaoADM = 0, idCoordenacaoCOM = 0, idBanco = 0;
    QString cdEmail;
    int idUsuarioBaixaBoleto = 0, idUsuarioBaixaDebito = 0, idUsuarioBaixaRecorrencia = 0;
    bool flFilialPrestadoraServico = false, flFilialPrestadoraTraslado = false;
    bool flFilialPrestadoraTanato = false, flFilialPrestadoraCortejo = false;
    int idFilialAdministrativa = 0, idTipoFilial = 0, idRamoDeAtividade = 0;
    QString celCorporativo, celCorporativoGerente, dsLatitude, dsLongitude;
    bool flImprimeCarneGrande = false;
    double vlPisoCerimonial = 0;
    int idFilialFinanceira = 0;
    bool flExibeWeb = false;
    int idFilialPlantao = 0;
    QString cdTelefonesFilialPlantao;
    bool flBoletoEmTela = false;
    int idFilialNFSe = 0;
    double vlAliquotaISS = 0;
    bool flBoletoEmTelaRestrito = false;
    QString cdTelefoneGratuito;   // as typed (mask blanks allowed)
    QString dsEmailPosServico;
    int idImagemLogo = 0;
    bool flLiberaPulseiraOS = false;
};

// The rules and writes of the branch registry that do not need a window.
namespace db { class StoredProc; }

class CadastroFilial {
public:
    // Names the insert (key 0) or update procedure on `sp` and fills every parameter from `d`.
    static void Parametros(db::StoredProc &sp, const TFilialDados &d);
    // Eight digits of the basic CNPJ at the end of a company entry ("Razão / 12.345.678").
    static QString CnpjBasicoDaEmpresa(const QString &textoEmpresa);
    // Checks made before a save, in order; the first failing message or empty when the save may go on.
    // `ramoEscolhido`: an entry other than the prompt is chosen.
    static QString ValidaGravacao(bool empresaEscolhida, const QString &textoEmpresa, const QString &cnpjDigitos,
                                  bool ramoEscolhido);
    // Branch CNPJ field after a company change: the eight digits of its basic CNPJ.
    static QString CnpjInicial(const QString &textoEmpresa) { return CnpjBasicoDaEmpresa(textoEmpresa); }
    // Another branch already uses this abbreviation (compared trimmed).
    static bool AbreviacaoRepetida(const QString &abreviacao, int idFilialAtual);

    // Inserts (idFilial 0) or updates the row through SPItbgFilial2 / SPUtbgFilial2; returns the key.
    // The branch screen saves through it. Throws db::ProcedimentoRecusado when the procedure refuses the row.
    static int Grava(TFilialDados &d);

    static const QString MsgCNPJ;
    static const QString MsgRamo;
    static const QString MsgEmpresa;
};
