#pragma once
#include "core/frmSimples.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace cashdesk {

// The common layout of the two link screens: an optical-shop entry, an entry of this system, the
// association button and the links made.
class TfrmAssociacaoLentavia : public TfrmSimples {
    Q_OBJECT
public:
    // What a link screen reads and says: the optical shop's entries and this system's (id, text), the links
    // made (key, optical text, this system's text), the warning when either entry is missing and how a link
    // is recorded.
    struct Textos {
        QString nome, titulo, instrucao;
        const char *nomeLista;
        QString sqlLentavia, sqlQuorvane, sqlLista, semSelecao;
        void (*associa)(int idQuorvane, int idLentavia);
    };

    QComboBox *cmbLentavia, *cmbQuorvane;
    QPushButton *btnAssociar;
    QTreeWidget *lista;
    int idLentavia = 0, idQuorvane = 0;   // the entries chosen
    void btnAssociarClick();

protected:
    TfrmAssociacaoLentavia(const Textos &textos, QWidget *parent);
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void MontaLista();

private:
    Textos m_textos;
};

// "Associar Usuários da Lentavia ao Usuário do Quorvane".
class TfrmCadUsuarioLentaviaQuorvane : public TfrmAssociacaoLentavia {
    Q_OBJECT
public:
    explicit TfrmCadUsuarioLentaviaQuorvane(QWidget *parent = nullptr);
    QTreeWidget *lstUsuarios;
};

// "Associar Filial da Lentavia à Filial do Quorvane".
class TfrmCadFilialLentaviaQuorvane : public TfrmAssociacaoLentavia {
    Q_OBJECT
public:
    explicit TfrmCadFilialLentaviaQuorvane(QWidget *parent = nullptr);
    QTreeWidget *lvFiliais;
};

} // namespace cashdesk
