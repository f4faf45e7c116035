#pragma once
#include "core/frmSimples.h"
#include "registries/pessoas/NomesSemelhantes.h"

// Offers the places whose names resemble the one being saved: take a listed one ("yes", its id) or keep
// the typed one ("no", 0); closing otherwise gives -1.
class TfrmSemelhantesPai : public TfrmSimples {
    Q_OBJECT
public:
    TfrmSemelhantesPai(TNomesSemelhantes::Tipo tipo, QWidget *parent = nullptr);

    QLabel *lblTitulo;
    QTreeWidget *lsv;
    QPushButton *btnOK;
    QPushButton *btnCancelar;
    int idResultado = -1;

    // Builds the list from the fields; false when the name gave nothing to search.
    bool VerificaSemelhantes();
    int QtdLista() const;

    // The whole caller protocol: > 0 the chosen place, 0 go on saving the typed one, -1 stop.
    static int Pergunta(TNomesSemelhantes::Tipo tipo, const QString &nome, const QStringList &pais, QWidget *parent);

public slots:
    void btnOKClick();
    void btnCancelarClick();

protected:
    void Textos(const QString &titulo, const QStringList &colunas, const QString &usarLista, const QString &notaLista,
                const QString &usarDigitado, const QString &notaDigitado, const QString &msgSemSelecao);
    TNomesSemelhantes Busca;

private:
    QLabel *lblNotaLista, *lblNotaDigitado;
    QString m_msgSemSelecao;
};
