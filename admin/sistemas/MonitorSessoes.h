#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class TServicosPrograma;

namespace db { class Connection; }

// One database session as the session monitor lists it.
struct TSessao {
    int session_id = 0;
    int bloqueador = 0;           // 0: not blocked
    int nivel = 0;                // blocking level
    int imagem = 0;               // 0 running, 1 waiting for a lock, 2 holding a lock others wait for
    int cont = 0;                 // times seen since the counter was cleared
    QString nmLogin, nmPessoa, TempoExecutando, TempoLogin, BancoDados, command, host_name, program_name,
        nnVersao, dtAcesso, flUltimoAcesso, rows, status1, status2, sql_command;
    bool flPalavra = false;       // the running SQL contains the searched word
    bool flCorban = false;        // the running SQL is the cash desk's boleto query

    // The texts of the eighteen columns, in column order.
    QStringList colunas() const;
};

// Background of a session in the list, in order of precedence.
enum class TCorSessao { Normal, Destaque1, Destaque2, Palavra, ConsultaVigiada, Dormindo };

enum class TFinalizacao { Finalizada, SemPermissao, NaoEncontrada };

// A failed login as the monitor lists it.
struct TFalhaLogin {
    QString dtFalha, nmLogin, nmPessoa, nmEstacao, dsMotivo;
    QStringList colunas() const { return {dtFalha, nmLogin, nmPessoa, nmEstacao, dsMotivo}; }
};

// The database session monitor: lists the server's sessions with their blockers, blocking levels and
// repetition counters, and ends sessions for users holding the right (checked again by the server).
class TMonitorSessoes {
public:
    // Filters of the screen.
    QString PalavraQRY;
    QString IgnorarIDs;
    QString NomeServidorApp;     // the application server's machine name, shown as "*SERVIDOR_APP*"

    QVector<TSessao> Sessoes;
    QString ListaSessionsBloqueadores;
    QString ListaSessionsRepeticoes;
    int Alertas = 0;             // warning beeps of the last refresh

    // Refreshes the list: sessions, blockers, counters and levels (on the main connection when none is given).
    // With the program's services the list's query is left in the SQL dump folder first.
    void Atualiza(db::Connection *conexao = nullptr, TServicosPrograma *servicos = nullptr);
    void ZeraContador() { ListaSessionsRepeticoes.clear(); }

    static QString SqlSessoes();
    // The cash desk's boleto query as it reaches the server: five lines joined by CR LF.
    static QString ConsultaVigiada();
    // Elapsed seconds as "dd hh:mm:ss.mmm" (the last three digits of the seconds themselves).
    static QString FormataTempo(qint64 segundos);
    // Non-overlapping occurrences; 0 when either text is empty.
    static int ContaOcorrencias(const QString &sub, const QString &texto);
    // " id," found in " " + list + ","; matches whole ids of a ", "-separated list.
    static bool IdNaLista(int id, const QString &lista);
    static TCorSessao Cor(const TSessao &s, const QString &destaque1, const QString &destaque2);
    static QString TextoSQL(const TSessao &s);
    // Sort comparison of a column (0 caption, n the sub-item n - 1) as the column's kind.
    static int Compara(const TSessao &a, const TSessao &b, int coluna);

    // Whether the logged user may end sessions, as the server sees the user of this connection.
    static bool PodeFinalizarSessoes(db::Connection *conexao = nullptr);
    // Ends the session (or only cancels its running query); the server checks the right again.
    static TFinalizacao FinalizaSessao(int session_id, bool apenasCancela = false, db::Connection *conexao = nullptr);

    // The failed logins of the last 24 hours, newest first (at most 200).
    static QVector<TFalhaLogin> FalhasDeLogin(db::Connection *conexao = nullptr);

    static QVector<int> NiveisNoServidor(const QVector<int> &sessoes, const QVector<int> &bloqueadores,
                                         db::Connection *conexao = nullptr);
};
