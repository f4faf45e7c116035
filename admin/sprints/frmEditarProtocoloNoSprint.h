/*
 * Declares a form whose record keys, widgets and lists are all public, so the code that opens it
 * can fill and read them directly. The keys start at 0 and both lists start empty.
 */
#pragma once
#include "admin/sprints/Sprint.h"
#include "core/frmSimples.h"

#include <functional>

// Forward declarations are enough here because the class uses these types only through pointers
// and references; a file that dereferences them must include their headers.
class TIntegerEdt;
class TframeVisualizarProtocolo;
class TfrmEditaAtividadeProtocolo;

// "Editar Protocolo do Sprint": the protocol, its planning in the sprint and its activities.
class TfrmEditarProtocoloNoSprint : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEditarProtocoloNoSprint(QWidget *parent = nullptr);

    int idProtocolo = 0;
    int idProtocoloSprint = 0;
    int idUsuarioResponsavel = 0;
    int idDepartamento = 0;
    int idStatusProducao = 0;

    // The widget pointers have no initializer, so none may be read before it is assigned.
    QLineEdit *edtTitulo;
    TframeVisualizarProtocolo *frameVisualizarProtocolo1;
    QComboBox *cmbFiltroDepartamento, *cmbResponsavel, *cmbStatusProducao;
    TIntegerEdt *edtNrPrioridade, *edtNrProgresso;
    QLineEdit *edtDtPrevisao, *edtDtEntrega;
    QPlainTextEdit *mmoDsObservacoes;
    QLabel *lblUsuarioInseriu;
    QTreeWidget *lsvAtividades;
    QProgressBar *Gauge1;

    QList<TproAtividade> Atividades;
    QList<TStatusProducao> Status;

    // Runs the activity dialog (tests answer it).
    std::function<int(TfrmEditaAtividadeProtocolo *)> ExecutaDialogo;

    void MontaAtividades();
    void CalculaProgresso();
    void AtualizaPrevisao();
    void MontaResponsaveis();
    void AdicionarAtividade();
    void EditarAtividade();
    void RemoverAtividade();
    void ConcluiAtividade(bool concluida);
    void MoveAtividade(bool acima);
    void btnOKClick();
    TStatusProducao StatusEscolhido() const;
    int AtividadeSelecionada() const;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    // ExecutaDialogo starts empty, and calling an empty std::function throws
    // std::bad_function_call, so it has to be tested or assigned before use.
    int executa(TfrmEditaAtividadeProtocolo &d);
};
