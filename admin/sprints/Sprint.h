#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <optional>

#include "core/uClasses.h"

#include <QColor>
#include <memory>

namespace db { class Query; }
class TServicosPrograma;
class TSessaoUsuario;

// Filters of the protocol picker ("Incluir Protocolo no Sprint"); zero or empty means not set.
struct TFiltroInclusao {
    QDate dtInicio, dtFim;
    int idDestino = 0, idAssunto = 0, idFilial = 0, idStatusSolicitacao = 0, idStatusProducao = 0, idSolicitante = 0;
    QString dsTitulo;
    int nnProtocolo = 0;
    bool somenteForaDeSprint = true;
};

// Weight and state of one activity, input of the progress rule.
struct TPesoAtividade {
    int peso = 0;
    bool concluida = false;
};

// A production status with the request status it implies.
struct TStatusProducao {
    int idStatusProducao = 0;
    QString nmStatusProducao;
    int idStatusSolicitacao = 0;
};

// The sprint model's rules and writes: priorities, progress, protocols entering and leaving a sprint,
// the carry-over from another sprint and the activities of each protocol.
class TSprint {
public:

    // Concluded weight over total weight, times 100, truncated; 0 when the weights add up to 0.
    static int CalculaProgresso(const QVector<TPesoAtividade> &atividades);
    // A null date or the zero date (30/12/1899) counts as no date.
    static bool DataVazia(const QDateTime &d);
    static QString FormataData(const QDateTime &d);     // "dd/mm/yyyy", empty for no date
    // Column comparison of the sprint's protocol list: numbers, percentages and dates by value.
    static int ComparaColunaProtocolos(int coluna, const QString &a, const QString &b);

    // The responsible's highest priority in the sprint plus one; no responsible (null or 0) is one queue too.
    static int ProximaPrioridade(int idSprint, int idUsuarioResponsavel);

    // Puts the protocols into the sprint in one transaction, in order, with consecutive priorities.
    // Protocols already in the sprint are skipped and returned in jaNoSprint. Returns how many were added.
    static int AdicionaProtocolos(const TSessaoUsuario &sessao, int idSprint, const QList<TproProtocolo> &protocolos,
                                  int idUsuarioResponsavel, int idDepartamento, QList<int> *jaNoSprint = nullptr);
    // Carries the rows of another sprint over (copies with their activities), in one transaction.
    static int ImportaDoAnterior(const TSessaoUsuario &sessao, int idSprintAtual, const QList<int> &idsProtocoloSprint,
                                 QList<int> *jaNoSprint = nullptr);

    // Saves the editor's row: priority (last of the queue when the row had no responsible), dates, progress,
    // observations and, when it changed, the production status with its history line; one transaction.
    static void SalvaProtocoloNoSprint(const TSessaoUsuario &sessao, const TproProtocoloSprint &linha,
                                       int idResponsavelAnterior, const TStatusProducao &statusAnterior,
                                       const TStatusProducao &statusNovo);
    // Removes the protocol from the sprint with its activities, in one transaction.
    static void RemoveProtocolo(int idProtocoloSprint);
    static void TrocaPrioridade(int idSelecionado, int idATrocar);
    static std::optional<TproProtocoloSprint> LeProtocoloNoSprint(int idProtocoloSprint);

    // Activities. Every change refreshes the protocol's stored progress (on the server).
    static QList<TproAtividade> Atividades(int idProtocoloSprint);
    static int ProximaOrdem(int idProtocoloSprint);
    // Empty when valid, otherwise the message for the user (the date text may be empty).
    static QString ValidaAtividade(const QString &dsAtividade, int nrPeso, const QString &dtPrevisaoTexto);
    static int IncluiAtividade(TproAtividade &a);        // nrOrdem 0: the next free order
    static void AlteraAtividade(const TproAtividade &a);
    static void RemoveAtividade(int idAtividade);
    static void TrocaOrdem(int idSelecionada, int idATrocar);
    // Latest forecast of the row's activities; null when none has one.
    static QDateTime MaiorPrevisao(int idProtocoloSprint);
    // The row's forecast follows its activities when any has one.
    static void AtualizaPrevisao(int idProtocoloSprint);
    static int ProgressoGravado(int idProtocoloSprint);


    // ---- lists of the sprint screens (opened queries); with the program's services the named ones
    // leave their text in the SQL dump folder first
    // Protocols of a sprint by responsible (none first) and priority; department and responsible when above 0.
    static std::unique_ptr<db::Query> ProtocolosDoSprint(int idSprint, int idDepartamento, int idUsuarioResponsavel,
                                                         TServicosPrograma *servicos = nullptr);
    // Active users with a current career row (or none at all), of the department when above 0, by name.
    static std::unique_ptr<db::Query> Responsaveis(int idDepartamento);
    static int DepartamentoDoUsuario(int idUsuario);
    static std::unique_ptr<db::Query> ProtocolosParaIncluir(const TFiltroInclusao &f, TServicosPrograma *servicos = nullptr);
    static std::unique_ptr<db::Query> OutrosSprintsDoDepartamento(int idUnidadeFilial, int idSprintAtual);
    static std::unique_ptr<db::Query> ProtocolosParaImportar(int idSprint);
    static std::unique_ptr<db::Query> ProtocolosDaAbaAtividades(int idSprint, int idDepartamento, int idUsuarioResponsavel,
                                                                TServicosPrograma *servicos = nullptr);
    static std::unique_ptr<db::Query> AtividadesDoSprint(int idSprint, int idUsuarioResponsavel, int idProtocoloSprint,
                                                         TServicosPrograma *servicos = nullptr);

    // Colour group of each row: advances when the responsible (0 for none) changes, from -1, wrapping after 7.
    static QVector<int> IndicesDeCor(const QVector<int> &responsaveis);
    static const QVector<QColor> &ListaDeCores();
    static QColor CorDoGrupo(int idUsuarioResponsavel, int indiceCor);   // lime without responsible
    // Each channel half-way to white, halves rounded up.
    static QColor Clareia(const QColor &c);
    // Font colour of a protocol by production status.
    static QColor CorDoStatus(int idStatusProducao);
};
