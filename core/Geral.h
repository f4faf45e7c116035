#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QColor>
#include <QDateTime>
#include <QMap>
#include <memory>

#include "core/IniFile.h"
#include "core/GeralServicos.h"

class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QDomDocument;
class QWidget;
class DataGrid;
class TfrmCarregando;
class QLineEdit;
class QAbstractButton;
class THistoricoAlteracaoTela;

namespace db { class Connection; class Query; }
namespace report { class Report; }

// One configured database connection ("Conexao." sections of Config.ini).
class TConexao {
public:
    QString NomeDaConexao;
    QString Servidor;
    QString Database;
};

// Display formats of grid columns.
enum TFormatoColunaDbGrid {
    TSemFormato = 0,
    TFloatColumn = 1,
    TDateColumn = 2,
    TDateTimeColumn = 3,
    TTimeColumn = 4,
    TBooleanColumn = 5
};

// The shared services class and the logged user's context.
class TGeral {
public:
    TGeral();
    virtual ~TGeral();
protected:
    // Descendants that fix the program's identity first call this one and then Inicializa().
    struct Adiado {};
    explicit TGeral(Adiado) {}
    void Inicializa();
public:
    TGeral(const TGeral &) = delete;
    TGeral &operator=(const TGeral &) = delete;

    virtual void MetodosAposLogin() {}

    // ---- context (declaration order of the program)
    QMap<QString, QString> diHistoricoAtual;
    QString nmLogin;
    QString dsSenha;
    QString Nome;
    QString nmFilial;
    QString CPF;
    int idUsuario = 0;
    int idFuncionarioLogado = 0;
    int idCargoFuncionario = 0;
    int idCargoNivelFuncionario = 0;
    int idFilialAdministrativaUsuario = 0;
    int idFilialUsuario = 0;
    int idLocal = 0;
    int idDepartamento = 0;
    int idUsuarioQJX = 0;
    QString DataBase;
    QString Servidor;
    bool Logado = false;
    TConexao *Conexao = nullptr;
    bool ContinuaAposLogin = false;
    QString Sistema;
    QString nmSistema;
    QString dsSistema;
    QColor CorSistema;
    QColor CorFontesLogin;
    QString Copyright;
    QString Versao;
    QString nnVersao1, nnVersao2, nnVersao3, nnVersao4;
    int idFilialComputador = 0;
    QString nmFilialComputador;
    QString PaginaDeSuporte;
    QString DiretorioAnexos;
    QString NomeDaPastaTemporaria;
    QString PastaTemporaria;
    bool flLimitaFunerarioGestorPendencias = false;
    QDateTime dtServidor;
    QDateTime DataHoraInicioExpediente;
    QDateTime DataHoraFimExpediente;
    bool FuncionarioTemHorario = false;
    bool DiaComRegraDefinida = false;
    int nnLogoEmpresaUsuario = 0;
    QStringList Permissoes;
    QStringList Negacoes;
    QString Coringa;
    QMap<QString, QString> diHistoricoMensagem;
    std::unique_ptr<TIniFile> Ini;
    TfrmCarregando *LCarregando = nullptr;

    // ---- program identity and system queries
    QDateTime DataServidor();
    bool NumeroDeVersaoDoSistema(QString &Versao1, QString &Versao2, QString &Versao3, QString &Versao4);
    QString GetNomeComputador();
    QString GetWinVersion();
    QString GetHostName() { return QString(); }
    QString GetLocalIP() { return QString(); }

    // The common application-data folder (overridable by QUORVANE_CONFIG_DIR); empty when absent.
    static QString PastaDadosComum();

    // ---- message boxes and loading window
    int MSG_OK(const QString &Texto, bool IconeDeErro = false);
    int MSG_OK_CANCELAR(const QString &Texto);
    int MSG_SIM_NAO(const QString &Texto);
    void MSG_Carregando(const QString &PStr);
    void CarregandoAlteraTexto(const QString &Texto);
    void CarregandoFechar();

    // ---- quick queries, combo, list and grid helpers
    QVariant Volte(const QString &Comando, const QString &Campo);
    QVariant Volte(const QString &Comando, const QString &Campo, const QVariant &Default);
    // Parameterised form: the values travel bound, never spliced into the text.
    QVariant Volte(const QString &Comando, const QString &Campo, const QVariantMap &Params, const QVariant &Default = QVariant());
    std::unique_ptr<db::Query> NovaQuery(const QString &Comando, db::Connection *Conexao = nullptr,
                                         const QVariantMap &Params = {});
    void CarregaCombo(QComboBox *CB, const QString &Comando, const QString &Campo, bool Todos);
    void MontaCbb(const QString &TextoPadrao, const QString &CampoChave, const QString &CampoTexto,
                  QComboBox *CBB, db::Query *QRY, bool FecharQuery);
    void MontaClb(const QString &CampoChave, const QString &CampoTexto, QListWidget *CLB, db::Query *QRY,
                  bool LimpaCheckListAntesAdicionar, bool FecharQuery);
    void MontaListBox(const QString &CampoChave, const QString &CampoTexto, QListWidget *LB, db::Query *QRY,
                      bool FecharQuery);
    int CbbChave(QComboBox *CBB);
    QString CbbChaveStr(QComboBox *CBB);
    int CbbIndiceDoObjeto(QComboBox *CBB, int ID);
    int RetornaIndexComboBox(QComboBox *CBB, int ItemID);
    QString ChavesClb(QListWidget *CLB);
    QString ChavesLsv(QTreeWidget *LSV);
    QStringList RetornaValoresCheckList(QListWidget *clb, int Indice);
    QString RetornaValoresListView(QTreeWidget *lsv, int Indice, bool flVerificaSeMarcado, const QString &Delimitador);
    int ListView_GetColumnIndex(QTreeWidget *LSV, const QString &ColumnCaption);
    void AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, DataGrid *Grid, int TipoFormato);
    void AdicionaColuna(const QString &Campo, const QString &Titulo, int Tamanho, DataGrid *Grid, TFormatoColunaDbGrid Formato);
    void ListViewColumnClick(QTreeWidget *ListView, int Column);

    // ---- lookups on the logged user's company, contracts and customers
    int LogomarcaDaEmpresa(int idFilial);
    QString PlanoDaEmpresa(int idFilial);
    QString NomeFantasiaDaEmpresa(int idFilial);
    int CodigoContrato(int idFatura);
    bool ClienteAdimplente(int cdContrato);
    bool BonusAnualGerado(int cdContrato, const QString &dsAno);
    bool VerificaConexaoLocal(const QString &Servidor, int TimeOut);

    // ---- parameter table
    QVariant VolteParametro(const QString &Nome, const QString &Campo);

    // ---- validators, conversions, text and file utilities, storage, Excel, JSON
    // Values and validators
    QVariant IIF(bool Condicao, const QVariant &RetornoTrue, const QVariant &RetornoFalse);
    QVariant ISNULL(const QVariant &Expressao, const QVariant &Default);
    QVariant ISNULL_DateTime_ToStr(const QVariant &Data, const QString &Formato, const QVariant &Default);
    QVariant ISNULL_Float_ToStr(const QVariant &Numero, const QString &Formato, const QVariant &Default);
    QVariant ISNULL_Integer_ToStr(const QVariant &Numero, const QVariant &Default);
    static QVariant RetornaNulo(const QVariant &Valor);
    QVariant ValidaValor(const QVariant &Valor);
    bool ValidaData(const QString &Data, bool DataObrigatoria);
    bool ValidaHora(const QString &Hora, bool HoraObrigatoria);
    bool ValidaCPF(const QString &cpf);
    bool ValidaCNPJ(const QString &cnpj);
    bool ValidaEmail(const QString &email);
    bool ValidaCelular(const QString &celular);
    QString Digito(const QString &cod);
    // Pads or cuts to exactly Qtd characters; an over-long text loses its end (stored layouts rely on it).
    QString CompletaString(const QString &texto, int Qtd, QChar Caractere, bool Direita);
    // The same for values that must not be cut (numbers of bank files): an over-long text throws.
    QString CompletaStringVerificada(const QString &texto, int Qtd, QChar Caractere, bool Direita);
    QString RemoveCaractereEsquerda(const QString &conteudo, QChar caractere);
    static QString RetornaNumeros(const QString &Texto);
    double ConverteStrToFloat(const QString &valor);            // throws on text that is no number
    QString RetornaColunaCSV(const QString &Texto, const QString &Separador, int Coluna);
    QString FormataData(const QString &Data, int Dias = 0);     // throws on text that is no date
    int CalcularIdade(const QDateTime &dataNascimento);
    QString CRC16CCITT(const QString &texto);
    QString valorPorExtenso(double vlr);

    // Texts, file types, encodings and files
    QString RemoveAcento(const QString &pText);
    QString TrocaCaracterEspecial(const QString &Texto, bool SubstituirCaracteresEspeciais);
    QString AjustaStringParaURL(const QString &FileName);
    QString ObterNomeArquivoDaUrl(const QString &Url, bool Decodificar);
    QString DetectarTipoDeArquivo(const QString &nmArquivo);
    QString DetectarTipoDeArquivo_EmMemoria(QIODevice *Stream);
    QByteArray EncodeB64(const QString &DiretorioArquivo);     // throws when the file cannot be read
    void DecodeB64(const QString &TextoBase64, const QString &nmArquivo);
    QString FormatarTamanhoDeArquivo(qint64 bytes);
    qint64 TamanhoDoArquivo(const QString &fileName);
    bool CompactarArquivoZIP(const QString &nmArquivo, const QString &nmPastaArquivo);
    QString DiretorioAplicacao();
    QString RetornaPastaEspecialDoWindows(int folder);
    bool SelectDirectory(const QString &Title, const QString &Root, QString &Dir);
    QColor IncColor(const QColor &MyColor, double Factor);
    void DesenhaGradiente(QPainter *Canvas, int Width, int Height, const QColor &CorInicial, const QColor &CorFinal,
                          bool Horizontal);
    QString EncryptSTR(const QString &InString, int StartKey, int MultKey, int AddKey);
    QString DecryptSTR(const QString &InString, int StartKey, int MultKey, int AddKey);

    // Cloud object storage (empty account, key, region and endpoint take the settings), FTP and web files.
    // Transport failures (service down) throw; a refusal of the service returns false.
    bool AWS_S3_EnviarArquivo(const QString &BucketName, const QString &nmArquivoLocal, const QString &nmArquivoNaNuvem,
                              const QString &AccountName = {}, const QString &AccountKey = {},
                              const QString &Region = {}, const QString &StorageEndpoint = {});
    bool AWS_S3_DeletarArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem,
                               const QString &AccountName = {}, const QString &AccountKey = {},
                               const QString &Region = {}, const QString &StorageEndpoint = {});
    bool AWS_S3_BaixarArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem, const QString &nmArquivoLocal,
                              const QString &AccountName = {}, const QString &AccountKey = {},
                              const QString &Region = {}, const QString &StorageEndpoint = {});
    bool AWS_S3_ObterUrlDoArquivo(const QString &BucketName, const QString &nmArquivoNaNuvem, int Duracao,
                                  QString &url, const QString &Regiao = {});
    bool AWS_S3_CriaBucket(const QString &BucketName, const QString &AccountName = {}, const QString &AccountKey = {},
                           const QString &Region = {}, const QString &StorageEndpoint = {});
    QStringList AWS_S3_ListarBuckets(const QString &AccountName = {}, const QString &AccountKey = {},
                                     const QString &Region = {}, const QString &StorageEndpoint = {});
    QStringList AWS_S3_ListarArquivosDoBucket(const QString &BucketName, const QString &pasta,
                                              const QString &AccountName = {}, const QString &AccountKey = {},
                                              const QString &Region = {}, const QString &StorageEndpoint = {});
    // Stored name of a file to upload under Pasta: server time "yymmddhhnnsszzz", "-" and the cleaned file
    // name; a name already handed out (or stored in BucketName, when given) gets a counter before its extension.
    QString AWS_S3_NomeNaNuvem(const QString &Pasta, const QString &nmArquivoLocal, const QString &BucketName = {});
    // The group's bucket (setting).
    QString AWS_S3_Bucket();
    bool AnexarUmArquivoViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                               const QString &Pasta, const QString &nmArquivoOrigem, const QString &nmArquivoDestino,
                               QString &Erro);
    bool DeletarUmArquivoViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                                const QString &Pasta, const QString &nmArquivo, QString &Erro);
    // Posts the chosen files to the web server's upload page; throws the size message on an HTTP error.
    bool AnexarArquivo(const QStringList &Arquivo, const QString &Destino, const QString &NomeArquivo);
    bool ApagaArquivo(const QString &DiretorioDestino, const QString &NomeArquivo);
    bool BaixarArquivo(const QString &URLOrigem, const QString &ArquivoDestino);
    // Base addresses of the group's web server (settings): HTTPS services and plain-HTTP upload pages.
    QString UrlServidorWeb(bool Seguro);

    // SQL dumps, spreadsheets and JSON
    void SalvaTextoSQL(db::Query *QRY, const QString &NomeArquivo, const QString &DiretorioAlternativo = {});
    void SalvaComoUTF8(const QString &dsPathArquivo, const QString &TEXTO);
    void AddCabecalhoExcel(int Linha, int Coluna, const QVariant &Conteudo, office::Planilha *Planilha,
                           const QColor &corFonte, const QColor &corInterior, bool Dinheiro, int TamanhoFonte,
                           bool Negrito, bool ConteudoTexto);
    void AddConteudoExcel(int Linha, int Coluna, const QVariant &Conteudo, bool Dinheiro, office::Planilha *Planilha,
                          bool ConteudoTexto, bool flFormula);
    void AddRodapeExcel(int Linha, int Coluna, const QVariant &Conteudo, bool Dinheiro, bool flFormula,
                        office::Planilha *Planilha, const QColor &corFonte, const QColor &corInterior);
    void PintaCelulaExcel(int Linha, int Coluna, office::Planilha *Planilha, const QColor &Cor);
    // Writes the query to a workbook (Arquivo, or a new file in the work folder) and opens it with the
    // desktop's spreadsheet program; returns the file written.
    QString QueryToExcel(db::Query *QRY, const QString &Arquivo = {});
    // Saves a workbook built with the Add*Excel routines the same way; returns the file written.
    QString AbreExcel(office::PastaDeTrabalho &Pasta, const QString &Arquivo = {});
    QString QueryToJson(db::Query *QRY, TRotuloJson RotuloJson = rjFieldName,
                        TFormatoDataJson FormatoDataHora = djPadraoBrasileiro);
    QString FormataJSON(const QString &TextoJson);               // throws when the text is no JSON object

    // ---- report loading
    // Loads the template `Arquivo` of the folder "Relatorios" into `Report` and sets the standard
    // variables "Aplicacao", "Copyright" and "Usuario"; a missing template is shown to the user
    // ("Modelo de relatório não encontrado: ...") and gives false.
    bool CarregaRelatorio(const QString &Arquivo, report::Report &Report);

    // ---- form openers, pickers, permissions, change history
    // Opens a registered screen by class name: an open MDI window of exactly that class is brought
    // back (0); otherwise a new one is shown modally (its result, the window released afterwards) or
    // inside the main window (-1). A constructor that throws leaves nothing behind.
    int CriaForm(const QString &classe, bool modal);
    // The same for a class known to the caller; frm receives the new window (nullptr when none was made).
    template <class T> int CriaForm(T *&frm, bool modal);
    // Registration windows used as pickers (never MDI children): Secundaria set, Consulta as given,
    // placed at Left, Top. With OK (1) the chosen key is in Coringa; read frm right after the call.
    template <class T> int CriaFormSP(T *&frm, bool modal, bool Consulta, int Left, int Top);
    template <class T> int CriaFormSP_MestreDetalhe(T *&frm, bool modal, bool Consulta, int Left, int Top);
    bool TrazFormAberto(const QString &classe);
    int MostraForm(QWidget *frm, bool modal);
    int MostraFormSP(QWidget *frm, bool modal, bool Consulta, int Left, int Top);
    bool CarregandoAberto = false;

    void SelecionaOperacoes();
    void DesabilitaOperacoes(QWidget *Form);
    // A code is allowed when granted; with honraNegacoes a denial wins over a grant.
    bool TemPermissao(int cdOperacao, bool honraNegacoes = true) const;

    // Multiple (check boxes) or single choice over a SELECT whose first column is the key and the
    // others the displayed columns; true when confirmed, the chosen rows appended to IDsSelecionados.
    bool EscolherItensDoListView(const QString &Caption, const QString &Mensagem, const QStringList &Colunas,
                                 const QList<int> &LarguraColunas, const QString &Select,
                                 QList<QPair<QString, int>> &IDsSelecionados, bool ExibirCheckboxes,
                                 const QVariantMap &Params = {});

    // Input helpers: a search field made of an edit and a button inside it, Enter to search,
    // and a masked input box.
    void BtnEdit(QLineEdit *Edit, QAbstractButton *Botao);
    void KeyD(QWidget *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void KeyDown(QWidget *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void EditEnter(QLineEdit *Sender);
    void EditExit(QLineEdit *Sender);
    bool InputComMascara(const QString &Titulo, const QString &Mensagem, const QString &Mask, QString &Valor);

    // Change history of a screen: capture the described fields, then describe what changed.
    void GravaInformacoesJanela(QWidget *Janela, QList<THistoricoAlteracaoTela> &Lista);
    void GravaInformacoesAtuais(QWidget *Janela);
    QString MontaDescricaoAlteracao(QWidget *Janela, bool De, bool Para, const QList<THistoricoAlteracaoTela> *Lista);
    bool RetornaValorDoComponente(const QObject *Componente, QString &Resultado);

    // ---- login and connection
    // Opens the main connection on Servidor/DataBase with the credentials of the chosen connection's
    // section; false and the message in Erro when it cannot.
    bool ConectaBD(QString &Erro);
    // Checks the login and the account rules and fills the user's context. idFilial > 0 is the branch
    // chosen at the login window, recorded as the user's current branch once the password is accepted.
    bool Fazer_Login(const QString &Login, const QString &Senha, int idFilial = 0);
    // Mandatory password change (dialog); the new password in SenhaRetorno when changed.
    virtual bool AlteraSenha(QString &SenhaRetorno);
    bool flBurlaLimiteHorarioExpediente = false;   // exempt from the working-hours guard
    bool EncerrarPrograma = false;                 // the login asked the program to end

    // ---- the server session of the logged user
    // Token of the session the server bound at login; kept in memory only.
    QString TokenSessao;
    // Binds the connection's (new) server backend to the logged user's session; false when refused.
    bool RetomaSessao(db::Connection *Conexao = nullptr);
    // A connection newly opened (an automatic reconnect, or a second connection of the program) joins the
    // session and is recorded. A resume the server refuses ends the session here, with a message asking
    // for a new login, and throws.
    void RetomaSessaoNaConexao(db::Connection &Conexao);
    // Makes the connection resume the session by itself whenever it reopens after being lost.
    void AcompanhaSessao(db::Connection &Conexao);
    // Logout: the server ends the session; the token is forgotten.
    void EncerraSessao();

protected:
    void RegistraConexao(db::Connection *Conexao = nullptr);
    friend class TfrmLogin;
    friend class LoginProcedure;

private:
    QString empresaDaFilial(const QString &coluna, int idFilial);
};

template <class T> int TGeral::CriaForm(T *&frm, bool modal)
{
    if (TrazFormAberto(QString::fromLatin1(T::staticMetaObject.className())))
        return 0;
    frm = nullptr;
    frm = new T();
    return MostraForm(frm, modal);
}

template <class T> int TGeral::CriaFormSP(T *&frm, bool modal, bool Consulta, int Left, int Top)
{
    frm = nullptr;
    frm = new T();
    return MostraFormSP(frm, modal, Consulta, Left, Top);
}

template <class T> int TGeral::CriaFormSP_MestreDetalhe(T *&frm, bool modal, bool Consulta, int Left, int Top)
{
    frm = nullptr;
    frm = new T();
    return MostraFormSP(frm, modal, Consulta, Left, Top);
}

// Sort key comparison of two list-view texts (dates, then numbers, then text without case).
int CompareListViewTexts(const QString &a, const QString &b);
