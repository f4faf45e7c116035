#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QColor>
#include <QDateTime>
#include <QMap>
#include <memory>

#include "core/util/IniFile.h"
#include "core/ServicosPrograma.h"
#include "core/SessaoUsuario.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

class QComboBox;
namespace office { class PastaDeTrabalho; }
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
namespace net { class TArmazenamento; }
namespace report { class Report; }

// One configured database connection ("Conexao." sections of Config.ini).
class TConexao {
public:
    QString NomeDaConexao;
    QString Servidor;
    QString Database;
};

// Gives the report engine the running program's matrix-printer port and message boxes (each context
// does it when made; the engine then reads the newest context alive, TServicosPrograma::DoPrograma).
void InstalaHostDosRelatorios();

// The shared services class and the logged user's context; the session part (user, branch,
// department, permissions, server clock) is the TSessaoUsuario it hands to rule classes, and the
// program's services (settings, SQL dumps, reports, storage) the TServicosPrograma.
class TGeral : public TSessaoUsuario, public TServicosPrograma {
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

    TSessaoUsuario &Sessao() { return *this; }
    const TSessaoUsuario &Sessao() const { return *this; }
    TServicosPrograma &Servicos() { return *this; }
    TIniFile *Configuracao() const override { return Ini.get(); }

    // ---- context (declaration order of the program; the session's fields are in TSessaoUsuario)
    QMap<QString, QString> diHistoricoAtual;
    QString dsSenha;
    QString CPF;
    int idFuncionarioLogado = 0;
    int idCargoFuncionario = 0;
    int idCargoNivelFuncionario = 0;
    int idLocal = 0;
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
    QString Coringa;
    QMap<QString, QString> diHistoricoMensagem;
    std::unique_ptr<TIniFile> Ini;
    TfrmCarregando *LCarregando = nullptr;

    // ---- program identity and system queries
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

    // ---- quick queries
    QVariant Volte(const QString &Comando, const QString &Campo);
    QVariant Volte(const QString &Comando, const QString &Campo, const QVariant &Default);
    // Parameterised form: the values travel bound, never spliced into the text.
    QVariant Volte(const QString &Comando, const QString &Campo, const QVariantMap &Params, const QVariant &Default = QVariant());
    std::unique_ptr<db::Query> NovaQuery(const QString &Comando, db::Connection *Conexao = nullptr,
                                         const QVariantMap &Params = {});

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

    // ---- folders, storage, Excel, JSON (validators, conversions and texts are in core/util)

    // Age on the server's date (the day's cached server time when set).
    int CalcularIdade(const QDateTime &dataNascimento);

    QString DiretorioAplicacao();
    QString RetornaPastaEspecialDoWindows(int folder);
    static bool SelectDirectory(const QString &Title, const QString &Root, QString &Dir);

    // Cloud storage, FTP and web files, with this program's settings, server clock and message boxes.
    net::TArmazenamento Armazenamento() override;

    // SQL dumps and workbooks
    void SalvaTextoSQL(db::Query *QRY, const QString &NomeArquivo, const QString &DiretorioAlternativo = {}) override;
    // Writes the query to a workbook (Arquivo, or a new file in the work folder) and opens it with the
    // desktop's spreadsheet program; returns the file written.
    QString QueryToExcel(db::Query *QRY, const QString &Arquivo = {});
    // Saves a workbook built with the office::Add*Excel routines the same way; returns the file written.
    QString AbreExcel(office::PastaDeTrabalho &Pasta, const QString &Arquivo = {});

    // ---- report loading
    // Loads the template `Arquivo` of the folder "Relatorios" into `Report` and sets the standard
    // variables "Aplicacao", "Copyright" and "Usuario"; a missing template is shown to the user
    // ("Modelo de relatório não encontrado: ...") and gives false.
    bool CarregaRelatorio(const QString &Arquivo, report::Report &Report) override;

    // The FTP attach window: sends the files the user lists to Pasta of the server and appends the stored
    // names of those sent to ListaDeArquivosAnexados; true when it closed with OK. The window is
    // installed by the documents library (JanelaAnexarViaFTP).
    bool AnexarArquivosViaFTP(const QString &Servidor, const QString &Username, const QString &Password,
                              const QString &Pasta, QStringList &ListaDeArquivosAnexados);
    static std::function<bool(const QString &, const QString &, const QString &, const QString &, QStringList &)> &
    JanelaAnexarViaFTP();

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
    static int MostraFormSP(QWidget *frm, bool modal, bool Consulta, int Left, int Top);
    bool CarregandoAberto = false;

    void SelecionaOperacoes();
    // Enables each menu item and control of Form by its code (Tag). With SoComCodigo only the ones that
    // carry a code change; otherwise every untagged one is enabled too.
    void DesabilitaOperacoes(QWidget *Form, bool SoComCodigo = false);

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
    // section (the pre-login role, until a user logs in); false and the message in Erro when it cannot.
    bool ConectaBD(QString &Erro);
    // Checks the login and the account rules and fills the user's context. idFilial > 0 is the branch
    // chosen at the login window, recorded as the user's current branch once the password is accepted.
    bool Fazer_Login(const QString &Login, const QString &Senha, int idFilial = 0);
    // Mandatory password change (dialog); the new password in SenhaRetorno when changed.
    virtual bool AlteraSenha(QString &SenhaRetorno);
    bool flBurlaLimiteHorarioExpediente = false;   // exempt from the working-hours guard
    bool EncerrarPrograma = false;                 // the login asked the program to end

    // ---- the server session of the logged user
    // The logged user's password, kept in this program's memory only: the main connection is opened with
    // it (the user's own database role) and reopened with it after a loss.
    void DefineSenhaEmUso(const QString &Senha);
    // Logout: the server closes the session record of this connection.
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

